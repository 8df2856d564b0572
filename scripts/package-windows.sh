#!/usr/bin/env bash
# Builds the Windows programs and makes of them the two downloads for
# Windows users, in build-windows/package:
#
#   karbules-VERSION-portable.zip   unpack anywhere and run; keeps its
#                                   settings beside the programs
#   karbules-VERSION-setup.exe      installs for the current user, no
#                                   administrator needed
#
#   scripts/package-windows.sh
#
# Installs what is missing first (scripts/install-deps.sh windows). Prints
# the paths of the zip and the installer last. Two runs on the same sources
# give the same bytes: see packaging/windows/make-packages.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
build=build-windows
cmake --preset windows >/dev/null
cmake --build "$build" -j"${KARBULES_JOBS:-4}"
packaging/windows/make-packages.sh "$build"
