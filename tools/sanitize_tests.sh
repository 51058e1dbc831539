#!/usr/bin/env bash
# The engine and game unit tests, the script scenarios and the fuzz input replays under
# AddressSanitizer and UBSan (any report fails its test), in a lean build of their own: no window
# backend or window tests, no benchmarks, content tools or content checks; -O0 with line tables
# and a unity build, which together compile in about a fifth of the CPU time of an optimised,
# file-by-file sanitizer build. Warnings are the normal build's business.
# Usage: tools/sanitize_tests.sh BUILD JOBS [CMAKE_ARGS...]
set -uo pipefail
build=$1 jobs=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Sanitize "-DCMAKE_CXX_FLAGS_SANITIZE=-O0 -g1 -DNDEBUG" \
    -DRAILRUN_SANITIZE=ON -DRAILRUN_WINDOW=OFF -DRAILRUN_TOOLS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -URAILRUN_UNITY_SKIP_EXTRA "$@" -DRAILRUN_WERROR=OFF || exit 1

# Two files of one unity batch that both define a file-local helper of the same name do not
# compile together. Such a file is compiled on its own and the build goes on, with a line saying
# which file to add to RAILRUN_UNITY_SKIP (CMakeLists.txt) or whose name to change.
extra=()
for round in 1 2 3 4 5 6; do
    if cmake --build "$build" -j "$jobs" 2>&1 | tee "$build/sanitize-build.log"; then
        built=1
        break
    fi
    built=0
    mapfile -t failing < <(grep -oP "^\Q$root/\E[^:]+\.cpp(?=:[0-9]+:[0-9]+: error)" "$build/sanitize-build.log" |
        sed "s|^$root/||" | sort -u)
    new=()
    for f in "${failing[@]}"; do
        [[ " ${extra[*]} " == *" $f "* ]] || new+=("$f")
    done
    # Errors the same files give on their own are real ones.
    [ "${#new[@]}" -eq 0 ] && break
    for f in "${new[@]}"; do
        echo "sanitize: $f does not compile in its unity batch (a name another file of the batch defines too?);" \
            "compiling it on its own. Add it to RAILRUN_UNITY_SKIP in CMakeLists.txt or rename the clashing name."
    done
    extra+=("${new[@]}")
    list=$(IFS=';' && echo "${extra[*]}")
    cmake "$build" "-DRAILRUN_UNITY_SKIP_EXTRA=$list" >/dev/null || exit 1
done
[ "$built" = 1 ] || {
    echo "sanitize: the sanitizer build failed"
    exit 1
}

cd "$build" || exit 1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs" --timeout 600
