#!/usr/bin/env bash
# Runs every test program of a build under valgrind's memcheck, all of its cases in one process each
# (what ctest runs, case by case; see README, "Memory checks").
#
#   scripts/memcheck.sh [--children] [--jobs N] [BUILD_DIR] [TEST_PROGRAM_NAME...]
#
# BUILD_DIR defaults to build (a normal build; not the sanitizer build). --children also checks the
# programs the tests start (vexlo, jtagsim, the stand-in vendor tools) and the shell that starts some
# of them, not the other programs of the system (Xvfb, openocd, yosys, python, git). Each program's
# log is BUILD_DIR/memcheck/NAME.log. One line per program: its cases passed and failed, memcheck
# errors, bytes definitely lost, seconds. The exit status is 1 when any program has a failed case, an
# error or a definite leak. Known leaks of system libraries are in scripts/memcheck.supp.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

children=no
jobs=2
while [ $# -gt 0 ]; do
    case "$1" in
    --children) children=yes; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) break ;;
    esac
done
build=${1:-$root/build}
[ $# -gt 0 ] && shift
command -v valgrind > /dev/null || { echo "memcheck: valgrind is not installed (scripts/bootstrap.sh)" >&2; exit 1; }
[ -d "$build/tests" ] || { echo "memcheck: $build/tests is missing: build first" >&2; exit 1; }
build=$(cd "$build" && pwd)

programs=()
if [ $# -gt 0 ]; then
    for name in "$@"; do programs+=("$(find "$build/tests" -type f -executable -name "$name" | head -1)"); done
else
    while IFS= read -r program; do programs+=("$program"); done < <(find "$build/tests" -type f -executable -name '*_tests' | sort)
fi
out="$build/memcheck"
mkdir -p "$out"

check() { # PROGRAM
    local program=$1 name log start
    name=$(basename "$program")
    log="$out/$name.log"
    rm -f "$log" "$log".*
    start=$(date +%s)
    (cd "$(dirname "$program")" &&
        QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
            --show-leak-kinds=definite --trace-children="$children" \
            --trace-children-skip="$skip" --suppressions="$root/scripts/memcheck.supp" --num-callers=30 \
            --log-file="$log.%p" "$program" > "$log" 2>&1)
    local seconds=$(($(date +%s) - start))
    # The test program's own log is NAME.log.<first pid>; its children's are the other pids.
    local errors=0 lost=0 file n
    for file in "$log".*; do
        n=$(grep -oE 'ERROR SUMMARY: [0-9]+' "$file" | grep -oE '[0-9]+' | tail -1)
        errors=$((errors + ${n:-0}))
        n=$(grep -oE 'definitely lost: [0-9,]+' "$file" | grep -oE '[0-9,]+' | tr -d , | tail -1)
        lost=$((lost + ${n:-0}))
    done
    local passed failed
    passed=$(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
    failed=$(grep -oE '^\[  FAILED  \] [0-9]+ test' "$log" | grep -oE '[0-9]+' | head -1 || echo 0)
    [ -n "$passed" ] || passed=0
    [ -n "$failed" ] || failed=0
    printf 'memcheck: %-32s %4s passed %3s failed  errors %4s  definitely lost %8s bytes  %5ss  (%s logs)\n' \
        "$name" "$passed" "$failed" "$errors" "$lost" "$seconds" "$(ls "$log".* 2> /dev/null | wc -l)"
}
export -f check
# Tools are started through /bin/sh, so the shell is traced and the programs it starts are judged by
# name: ours are checked, the system's are not.
skip='*/Xvfb,*/xvfb-run,*/openocd,*/yosys,*/yosys-*,*/python3*,*/git,*/xauth,*/openFPGALoader,*/ghdl'
export out children root skip

status=0
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'check "$@"' _ {} | tee "$out/summary.txt"
grep -qE ' [1-9][0-9]* failed|errors +[1-9]|lost +[1-9]' "$out/summary.txt" && status=1
exit $status
