#!/usr/bin/env bash
# Runs each libFuzzer program of a fuzz build for SECONDS on JOBS processes, one after the other,
# and reports its executions. New inputs go to BUILD/fuzz-corpus/TARGET (the stored inputs of
# tests/fuzz/TARGET are read, never written), crashes to BUILD/fuzz-crashes/TARGET.
# Usage: tools/run_fuzz.sh BUILD SECONDS JOBS TARGET...
set -uo pipefail
build=$(cd "$1" && pwd) seconds=$2 jobs=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
failed=0
report=()
for t in "$@"; do
    prog="$build/tests/fuzz/fuzz_$t"
    corpus="$build/fuzz-corpus/$t"
    crashes="$build/fuzz-crashes/$t"
    logs="$build/fuzz-logs/$t"
    mkdir -p "$corpus" "$crashes"
    rm -rf "$logs" && mkdir -p "$logs"
    # Inputs larger than these only slow the mutations down; stored larger inputs are replayed
    # whole by the test run.
    case $t in
    scene | png) maxlen=65536 ;;
    *) maxlen=16384 ;;
    esac
    # Independent workers sharing one corpus folder (each picks up what the others add): unlike
    # fork mode, no worker restarts and replays its corpus every few seconds.
    args=(-jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -max_len="$maxlen" -timeout=30
        -rss_limit_mb=2560 -artifact_prefix="$crashes/" -print_final_stats=1)
    [ -f "$root/tests/fuzz/$t.dict" ] && args+=(-dict="$root/tests/fuzz/$t.dict")
    echo "== fuzz_$t: ${seconds} s on $jobs processes (logs: $logs/)"
    touch "$logs/.start"
    (cd "$logs" && "$prog" "${args[@]}" "$corpus" "$root/tests/fuzz/$t" >"$logs/main.log" 2>&1)
    rc=$?
    # Each worker's log (fuzz-N.log) ends with its final statistics.
    execs=$(cat "$logs"/fuzz-*.log 2>/dev/null | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
    found=$(find "$crashes" -type f -newer "$logs/.start" | wc -l)
    per=$((execs / (seconds > 0 ? seconds : 1) / jobs))
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        report+=("fuzz_$t: $execs executions (${per}/s per process), FAILED (exit $rc, $found inputs in $crashes)")
        for l in "$logs"/fuzz-*.log; do grep -q -E 'ERROR|==[0-9]+==' "$l" && tail -40 "$l"; done
    else
        report+=("fuzz_$t: $execs executions (${per}/s per process), no crash")
    fi
done
echo
printf '%s\n' "${report[@]}"
exit $failed
