#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build (see README, "Fuzzing"), one at a time, starting from the seed
# corpus in fuzz/corpus/<target>.
#
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS]
#       short runs (CI): every target for SECONDS (default 20), nothing kept
#   scripts/fuzz.sh --long [--runs N] [--seconds S] [BUILD_DIR] [TARGET...]
#       a campaign: each target (default: all) until N executions (default 10,000,000) or S seconds
#       (default 1800), whichever comes first, under `nice`. The corpus grows in
#       BUILD_DIR/fuzz-campaign/<target>/corpus and is kept between campaigns; crashes, leaks and
#       timeouts land in BUILD_DIR/fuzz-campaign/<target>/findings; the log of each run beside them.
#       Prints one line per target: executions, seconds, executions per second, coverage, findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--long" ]; then
    shift
    runs=10000000
    seconds=1800
    while [ $# -gt 0 ]; do
        case "$1" in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        *) break ;;
        esac
    done
    build=${1:-build-fuzz}
    [ $# -gt 0 ] && shift
    names=("$@")
    if [ ${#names[@]} -eq 0 ]; then
        for target in "$build"/fuzz/*; do
            [ -f "$target" ] && [ -x "$target" ] && names+=("$(basename "$target")")
        done
    fi
    [ ${#names[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz"; exit 1; }
    status=0
    for name in "${names[@]}"; do
        target="$build/fuzz/$name"
        [ -x "$target" ] || { echo "fuzz: no target $target"; status=1; continue; }
        work="$build/fuzz-campaign/$name"
        mkdir -p "$work/corpus" "$work/findings"
        [ -d "$root/fuzz/corpus/$name" ] && cp -rn "$root/fuzz/corpus/$name"/. "$work/corpus"/
        log="$work/campaign.log"
        start=$(date +%s)
        # Findings do not stop the campaign of the other targets; each is reported below.
        nice "$target" -runs="$runs" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
            -rss_limit_mb=2048 -artifact_prefix="$work/findings/" "$work/corpus" >"$log" 2>&1 || true
        elapsed=$(($(date +%s) - start))
        executions=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
        rate=$(grep -oE '^stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
        coverage=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo 0)
        findings=$(find "$work/findings" -type f | wc -l)
        printf 'fuzz: %-24s %12s executions %6ss %8s/s  coverage %6s  findings %s\n' "$name" "$executions" \
            "$elapsed" "$rate" "$coverage" "$findings"
        [ "$findings" -eq 0 ] || { ls "$work/findings" | sed 's/^/      /'; status=1; }
    done
    exit $status
fi

build=${1:-build-fuzz}
seconds=${2:-20}
shopt -s nullglob
targets=("$build"/fuzz/*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no targets in $build/fuzz"
    exit 0
fi
for target in "${targets[@]}"; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/$name"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" >"$work.log" 2>&1 || { tail -40 "$work.log"; exit 1; }
    grep -E '^Done [0-9]+ runs' "$work.log" || tail -2 "$work.log"
    rm -rf "$work" "$work.log"
done
