#!/usr/bin/env bash
# Cuts the cable under `vexlo program` at random moments and counts the runs that survive.
#
#   scripts/cable_cut_campaign.sh [RUNS] [--mode kill|stop] [--build DIR] [--size BYTES]
#
# Each run programs a bitstream over remote_bitbang to a fresh `jtagsim serve`, and at a random moment
# of the run kills the server (kill: the connection breaks) or freezes it (stop: the connection stays
# up and nothing answers, as with a cable pulled out). A run survives when vexlo ends by itself within
# its deadline with success or with one clear error line naming the server's address, and a fresh
# server then answers `vexlo state`. Prints survived/RUNS; failed runs are kept in the work folder.
set -u

runs=100
mode=kill
build=build
size=2000000
while [ $# -gt 0 ]; do
    case "$1" in
        --mode) mode=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        [0-9]*) runs=$1; shift ;;
        *) echo "usage: $0 [RUNS] [--mode kill|stop] [--build DIR] [--size BYTES]" >&2; exit 2 ;;
    esac
done
case "$mode" in kill | stop) ;; *) echo "--mode is kill or stop" >&2; exit 2 ;; esac

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$root" && cd "$build" && pwd) || exit 2
vexlo=$build/vexlo
jtagsim=$build/jtagsim
timeout_ms=3000
# The longest a cut run may take after the cut: the operation's timeout and its size allowance, and
# room for a busy machine.
grace=15
chain=EP2AGX45CU17C4

work=$(mktemp -d "${TMPDIR:-/tmp}/cable_cut.XXXXXX")
"$jtagsim" bitstream --device $chain --usercode 1234ABCD --size "$size" --out "$work/b.rbf" >/dev/null || exit 1

start_server() { # $1: folder; sets server and port
    rm -f "$1/ports"
    "$jtagsim" serve --chain $chain --remote-bitbang 127.0.0.1:0 --port-file "$1/ports" --quiet \
        >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do
        [ -s "$1/ports" ] && break
        sleep 0.05
    done
    port=$(sed -n 's/^remote_bitbang=//p' "$1/ports")
}

# One uninterrupted run tells how long the cut window is.
start_server "$work"
t0=$(date +%s%N)
"$vexlo" program "$work/b.rbf" --cable "remote_bitbang://127.0.0.1:$port" --chain $chain --no-progress \
    >/dev/null 2>&1 || { echo "the uncut run failed" >&2; exit 1; }
window_ms=$((($(date +%s%N) - t0) / 1000000))
kill "$server"; { wait "$server"; } 2>/dev/null
echo "uncut run: ${window_ms} ms; cutting ($mode) at a random moment within it, $runs runs"

# The shell reports every server killed below; that is the point, not news.
exec 3>&2 2>/dev/null
survived=0
for i in $(seq "$runs"); do
    dir=$work/run$i
    mkdir -p "$dir"
    start_server "$dir"
    address="127.0.0.1:$port"
    "$vexlo" program "$work/b.rbf" --cable "remote_bitbang://$address" --chain $chain --no-progress \
        --timeout $timeout_ms >"$dir/out" 2>"$dir/err" &
    client=$!
    cut_ms=$((RANDOM * 32768 + RANDOM))
    cut_ms=$((cut_ms % (window_ms + 1)))
    sleep "$(printf '%d.%03d' $((cut_ms / 1000)) $((cut_ms % 1000)))"
    if [ "$mode" = kill ]; then kill -KILL "$server"; else kill -STOP "$server"; fi
    # Wait for vexlo, but not for ever.
    ended=no
    for _ in $(seq $((grace * 20))); do
        if ! kill -0 "$client" 2>/dev/null; then ended=yes; break; fi
        sleep 0.05
    done
    if [ $ended = no ]; then
        kill -KILL "$client" 2>/dev/null
        { wait "$client"; } 2>/dev/null
        status=hung
    else
        wait "$client"
        status=$?
    fi
    kill -KILL "$server" 2>/dev/null
    kill -CONT "$server" 2>/dev/null
    { wait "$server"; } 2>/dev/null

    verdict=ok
    case "$status" in
        0) ;;
        1) # one clear line naming the server
            if [ "$(wc -l <"$dir/err")" -ne 1 ] || ! grep -q "$address" "$dir/err"; then verdict="unclear error"; fi ;;
        *) verdict="ended with status $status" ;;
    esac
    if [ "$verdict" = ok ]; then
        start_server "$dir"
        if ! "$vexlo" state --cable "remote_bitbang://127.0.0.1:$port" --chain $chain >"$dir/state" 2>&1; then
            verdict="the next state query failed"
        fi
        kill "$server"; { wait "$server"; } 2>/dev/null
    fi
    if [ "$verdict" = ok ]; then
        survived=$((survived + 1))
        rm -rf "$dir"
    else
        echo "run $i (cut at ${cut_ms} ms): $verdict; see $dir"
    fi
done
echo "survived $survived/$runs"
[ "$survived" -eq "$runs" ] && rm -rf "$work"
[ "$survived" -eq "$runs" ]
