#!/usr/bin/env bash
# Builds only the Windows programs: karbules-cli.exe and the core's test
# programs in build-windows/bin, cross-compiled with mingw-w64 and linked
# statically, so each .exe runs alone. Installs what is missing first (the
# cross compilers and wine, and RE2 and GoogleTest built from Debian's
# sources into build-windows/deps, once).
#
#   scripts/build-windows.sh            then, to run it here:
#   scripts/wine-env.sh run build-windows/bin/karbules-cli.exe --help
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
cmake --preset windows >/dev/null
cmake --build build-windows -j"$(nproc)"
