#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a number of seconds each, starting from its seed corpus.
#   scripts/fuzz.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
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
