#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds everything and
# runs every test; then the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzzer for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARBULES_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# A build folder of its own, so the plain build above stays as it is. The
# benchmarks measure speed and mean nothing under the sanitizers.
CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARBULES_SANITIZE=ON -DKARBULES_FUZZ=ON -DKARBULES_BENCH=OFF
cmake --build build-asan -j"$jobs"
LSAN_OPTIONS=suppressions="$PWD/tests/lsan-suppressions.txt" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
scripts/fuzz.sh build-asan "${KARBULES_FUZZ_SECONDS:-20}"
