#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds everything and
# runs every test; as root, the core and terminal suites once more as an
# unprivileged user; the Windows programs and what of them passes under
# wine; then the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzzer for a short while. Last, it
# checks that nothing of all that wrote into your home folder.
set -euo pipefail
cd "$(dirname "$0")/.."
marker=$(mktemp "${TMPDIR:-/tmp}/karbules-test-start.XXXXXX")
trap 'rm -f "$marker"' EXIT
tests/home-untouched.sh start "$marker"
scripts/install-deps.sh test
scripts/check-format.sh
jobs=$(nproc)
# The folder and compile flags of scripts/run.sh, with the tests added:
# what it built is not compiled again.
cmake --preset test >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
scripts/test-unprivileged.sh build

# The Windows programs, cross-built in a folder of their own, and what of
# them already passes under wine, each in a private prefix: their resources,
# the window driven as a user would, and the one list of window steps. The
# core's suites under wine and the installer's test are not yet in the run.
cmake --preset windows >/dev/null
cmake --build build-windows -j"$jobs" --target karbules-cli karbules karbules_samples
ctest --test-dir build-windows --output-on-failure \
  -R '^(e2e_steps_shared|windows_resources|e2e_karbules_win32)$'

# A build folder of its own, so the plain build above stays as it is. The
# benchmarks measure speed and mean nothing under the sanitizers.
cmake --preset asan >/dev/null
cmake --build build-asan -j"$jobs"
LSAN_OPTIONS=suppressions="$PWD/tests/lsan-suppressions.txt" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
scripts/fuzz.sh build-asan "${KARBULES_FUZZ_SECONDS:-20}"
tests/home-untouched.sh check "$marker"
