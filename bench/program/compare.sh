#!/usr/bin/env bash
# `vexlo program` against OpenOCD playing the same programming sequence as SVF, side by side in one run:
#
#   1. in process: the Google Benchmark bench_program (bits per second into the simulated device);
#   2. `vexlo program FILE.rbf` with the sim cable (the whole command, in process);
#   3. `vexlo program FILE.rbf` over remote_bitbang to `jtagsim serve`;
#   4. OpenOCD over remote_bitbang to the same server, playing `jtagsim svf FILE.rbf`: the same
#      instructions (ACTIVE_DISENGAGE, PROGRAM, STARTUP), the same data bits in the same order, the same
#      waits (40 ms, 1 s) and the start-up clocks as RUNTEST.
#
# Every run must leave the device configured with the bitstream's user code; a run that does not counts
# as failed and has no time. Times are wall clock for the whole command (start-up, chain, transfer,
# waits); Mbit/s is the file's bits over that time.
#
# Usage: bench/program/compare.sh [--size BYTES] [--runs N] [--build DIR] [--no-gbench]
set -euo pipefail

size=10000000
runs=3
build="$(cd "$(dirname "$0")/../.." && pwd)/build"
gbench=1
while [ $# -gt 0 ]; do
    case "$1" in
    --size) size="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --no-gbench) gbench=0; shift ;;
    -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
done

for f in jtagsim vexlo Device_Arria2GX.TSN bench/bench_program; do
    [ -e "$build/$f" ] || { echo "compare.sh: $build/$f is missing: build first (cmake --build build)" >&2; exit 1; }
done
command -v openocd > /dev/null || { echo "compare.sh: openocd is not installed (scripts/bootstrap.sh)" >&2; exit 1; }

work="$(mktemp -d /tmp/compare_program.XXXXXX)"
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2> /dev/null && wait "$server_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

usercode=5EC0DE42
vexlo=("$build/vexlo" --plugin "$build/Device_Arria2GX.TSN")
"$build/jtagsim" bitstream --device EP2AGX45CU17 --usercode "$usercode" --size "$size" --out "$work/design.rbf" > /dev/null
"$build/jtagsim" svf "$work/design.rbf" --out "$work/design.svf" > /dev/null

"$build/jtagsim" serve --chain EP2AGX45CU17C4 --remote-bitbang 127.0.0.1:0 --port-file "$work/ports" \
    --time-limit 7200 --quiet > /dev/null &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/ports" ] && break; sleep 0.05; done
port="$(sed -n 's/^remote_bitbang=//p' "$work/ports")"
[ -n "$port" ] || { echo "compare.sh: jtagsim serve did not start" >&2; exit 1; }
remote=(--cable "remote_bitbang://127.0.0.1:$port" --chain EP2AGX45CU17C4)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# "configured 0x5EC0DE42" when the device on CABLE... is configured, with its user code.
device_report() {
    local state code
    state="$("${vexlo[@]}" state "$@" 2>&1 | tail -1)"
    code="$("${vexlo[@]}" usercode "$@" 2>&1 | sed -n 's/.*user code \(0x[0-9A-F]*\).*/\1/p')"
    case "$state" in *": configured (state 2)"*) echo "configured $code" ;; *) echo "NOT-configured $code" ;; esac
}

declare -A times
failures=""
record() { # NAME MS REPORT
    if [ "$3" = "configured 0x$usercode" ]; then
        times[$1]="${times[$1]:-} $2"
    else
        failures+="  $1: run ended with the device $3"$'\n'
    fi
}

for run in $(seq "$runs"); do
    echo "run $run of $runs ..." >&2
    # 2. in process: the sim cable's device lives in the command, so the command checks it itself.
    start=$(now_ms)
    if out="$("${vexlo[@]}" program "$work/design.rbf" --no-progress 2>&1)"; then
        end=$(now_ms)
        case "$out" in *": configured (state 2)"*) record sim $((end - start)) "configured 0x$usercode" ;;
        *) record sim 0 "not configured" ;; esac
    else
        record sim 0 "not configured ($(echo "$out" | tail -1))"
    fi

    # 3. vexlo over remote_bitbang (it resets the device first).
    start=$(now_ms)
    "${vexlo[@]}" program "$work/design.rbf" --no-progress "${remote[@]}" > "$work/vexlo.log" 2>&1 || true
    end=$(now_ms)
    record vexlo $((end - start)) "$(device_report "${remote[@]}")"

    # 4. OpenOCD with the SVF, from an unconfigured device. OpenOCD 0.12's remote_bitbang driver gives
    # up when a write finds its (non-blocking) socket full, which happens on a busy machine; such an
    # attempt is listed as failed and tried again, up to three attempts per run.
    for attempt in 1 2 3; do
        "${vexlo[@]}" reset "${remote[@]}" > /dev/null
        start=$(now_ms)
        openocd -c "adapter driver remote_bitbang" -c "remote_bitbang host 127.0.0.1" \
            -c "remote_bitbang port $port" -c "gdb_port disabled" -c "telnet_port disabled" -c "tcl_port disabled" \
            -c "jtag newtap arria tap -irlen 10 -expected-id 0x025120dd" -c init \
            -c "svf $work/design.svf -quiet" -c shutdown > "$work/openocd.log" 2>&1 || true
        end=$(now_ms)
        report="$(device_report "${remote[@]}")"
        grep -q "svf file programmed successfully" "$work/openocd.log" ||
            report="$report (openocd: $(grep -m1 '^Error' "$work/openocd.log" || echo 'no success line'))"
        record openocd $((end - start)) "$report"
        [ "$report" = "configured 0x$usercode" ] && break
    done
done

# Median of the recorded times (ms), and their count.
median() { tr ' ' '\n' <<< "$1" | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)], NR; else print "-", 0}'; }

if [ "$gbench" = 1 ]; then
    echo
    echo "In process, the transfer alone (Google Benchmark, wall clock):"
    "$build/bench/bench_program" --benchmark_filter='skip_waits/10000000' 2>/dev/null |
        awk '/^ProgramInProcess/ {for (i = 1; i <= NF; ++i) if ($i ~ /^bits\/s=/) { rate = substr($i, 8); sub(/\/s$/, "", rate) }
            printf "  %s: %s bit/s (%s ms wall clock, %s ms CPU)\n", $1, rate, $2, $4}'
fi

echo
printf 'Programming a %d-byte bitstream (%d bits) into EP2AGX45CU17C4, median of %d runs:\n' "$size" $((size * 8)) "$runs"
printf '  %-60s %10s %9s %5s\n' "what" "time (s)" "Mbit/s" "runs"
row() { # LABEL KEY
    read -r ms count <<< "$(median "${times[$2]:-}")"
    if [ "$ms" = "-" ]; then
        printf '  %-60s %10s %9s %5s\n' "$1" "failed" "-" "0"
    else
        awk -v l="$1" -v ms="$ms" -v bits=$((size * 8)) -v n="$count" \
            'BEGIN {printf "  %-60s %10.2f %9.2f %5d\n", l, ms / 1000, bits / (ms / 1000) / 1e6, n}'
    fi
}
row "vexlo program, sim cable (in process)" sim
row "vexlo program, remote_bitbang to jtagsim serve" vexlo
row "openocd svf (same sequence), remote_bitbang, same server" openocd
echo "  (each includes the routine's own waits: 40 ms after reset and 1 s after PROGRAM)"
if [ -n "$failures" ]; then
    echo
    echo "Failed attempts (not timed):"
    printf '%s' "$failures"
fi
