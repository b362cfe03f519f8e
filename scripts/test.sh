#!/usr/bin/env bash
# The whole test suite: bootstrap, build, ctest; then the same suite built with the address and
# undefined-behaviour sanitizers; then a short run of every fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Compiler cache hits across clones of the repository.
export CCACHE_BASEDIR="$root"
# Debug information names the build folder; cache hits across clones need it left out of the hash.
export CCACHE_NOHASHDIR=1
cd "$root"
jobs=$(nproc)

./scripts/bootstrap.sh

echo "== build and test (build/)"
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizer build and test (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARSEN_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets, a short run each (build-fuzz/)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARSEN_FUZZ=ON
cmake --build build-fuzz -j "$jobs" --target fuzz_all
./scripts/fuzz.sh build-fuzz 20
