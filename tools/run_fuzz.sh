#!/usr/bin/env bash
# Runs each libFuzzer program of a fuzz build for SECONDS on JOBS processes, one after the other,
# and reports its executions. New inputs go to BUILD/fuzz-corpus/TARGET (the stored inputs of
# tests/fuzz/TARGET are read, never written), crashes to BUILD/fuzz-crashes/TARGET.
# Usage: tools/run_fuzz.sh BUILD SECONDS JOBS TARGET...
set -uo pipefail
build=$1 seconds=$2 jobs=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
failed=0
report=()
for t in "$@"; do
    prog="$build/tests/fuzz/fuzz_$t"
    corpus="$build/fuzz-corpus/$t"
    crashes="$build/fuzz-crashes/$t"
    log="$build/fuzz-$t.log"
    mkdir -p "$corpus" "$crashes"
    # Inputs larger than these only slow the mutations down; stored larger inputs are replayed
    # whole by the test run.
    case $t in
    scene | png) maxlen=65536 ;;
    *) maxlen=16384 ;;
    esac
    args=(-fork="$jobs" -max_total_time="$seconds" -max_len="$maxlen" -timeout=30 -rss_limit_mb=2560
        -artifact_prefix="$crashes/" -print_final_stats=1)
    [ -f "$root/tests/fuzz/$t.dict" ] && args+=(-dict="$root/tests/fuzz/$t.dict")
    echo "== fuzz_$t: ${seconds} s on $jobs processes (log: $log)"
    touch "$log.start"
    "$prog" "${args[@]}" "$corpus" "$root/tests/fuzz/$t" >"$log" 2>&1
    rc=$?
    # Fork mode's status lines start with the executions so far: "#123456: cov: ...".
    execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    found=$(find "$crashes" -type f -newer "$log.start" | wc -l)
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        report+=("fuzz_$t: ${execs:-0} executions, FAILED (exit $rc, $found inputs in $crashes)")
        tail -40 "$log"
    else
        report+=("fuzz_$t: ${execs:-0} executions, no crash")
    fi
done
echo
printf '%s\n' "${report[@]}"
exit $failed
