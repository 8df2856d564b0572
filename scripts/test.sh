#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds everything and
# runs every test; as root, the core and terminal suites once more as an
# unprivileged user; the Windows build's suites under wine and its
# comparison with the Linux build; then the whole suite under AddressSanitizer and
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
# The comparison with the Windows build waits until that one is built.
ctest --test-dir build --output-on-failure -j"$jobs" -E '^karbules_windows_compare$'
scripts/test-unprivileged.sh build -E '^karbules_windows_compare$'

# The Windows programs, cross-built with mingw-w64 (the libraries from
# Debian's sources, which install-deps.sh built once into
# build-windows/deps), their suites run under wine, then the two builds
# compared on the same collections.
windows_started=$SECONDS
cmake --preset windows >/dev/null
cmake --build build-windows -j"$jobs"
ctest --test-dir build-windows --output-on-failure -j"$jobs"
ctest --test-dir build --output-on-failure -R '^karbules_windows_compare$'
echo "test.sh: the Windows part took $((SECONDS - windows_started)) s"

# A build folder of its own, so the plain build above stays as it is. The
# benchmarks measure speed and mean nothing under the sanitizers; the
# comparison with the Windows build ran above, and wine runs no sanitizer.
cmake --preset asan >/dev/null
cmake --build build-asan -j"$jobs"
LSAN_OPTIONS=suppressions="$PWD/tests/lsan-suppressions.txt" \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -E '^karbules_windows_compare$'
scripts/fuzz.sh build-asan "${KARBULES_FUZZ_SECONDS:-20}"
tests/home-untouched.sh check "$marker"
