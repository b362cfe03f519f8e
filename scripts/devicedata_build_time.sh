#!/usr/bin/env bash
# Compile time of the generated device data: every generated pin-table and boundary-scan-table file is
# compiled again with the build's own command and the compiler cache off, ROUNDS times; each round prints
# the CPU seconds (user + system) of the pin tables and of the boundary-scan tables. Report the median.
#   scripts/devicedata_build_time.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
objects=$(ninja -C "$build" -t targets all | grep -o '^[^:]*/data/generated/[^:]*\.o' | sort -u)
[ -n "$objects" ] || { echo "no generated objects in $build" >&2; exit 1; }
# The commands first, so that only the compiler is timed.
declare -A commands count
for object in $objects; do
    side=$([[ $object == */pins/* ]] && echo pins || echo bsdl)
    commands[$side]+="$(ninja -C "$build" -t commands "$object" | tail -1)"$'\n'
    count[$side]=$((${count[$side]:-0} + 1))
done
export CCACHE_DISABLE=1
TIMEFORMAT="%U %S"
for ((round = 1; round <= rounds; ++round)); do
    for side in pins bsdl; do
        seconds=$( { time (cd "$build" && while IFS= read -r command; do
            if [ -n "$command" ]; then eval "$command"; fi
        done <<<"${commands[$side]}") >/dev/null; } 2>&1 | awk '{ printf "%.1f", $1 + $2 }')
        echo "round $round: $side tables, ${count[$side]} files, ${seconds} s CPU"
    done
done
