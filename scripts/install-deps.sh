#!/usr/bin/env bash
# Installs the Debian 12 packages one set of work needs:
#
#   scripts/install-deps.sh run     build and run the two programs
#   scripts/install-deps.sh windows the cross compilers and wine for the
#                                   Windows build, then its RE2 and GoogleTest
#                                   (scripts/windows-deps.sh)
#   scripts/install-deps.sh test    also the tests, sanitizers, fuzzers, the
#                                   Debian package and the windows set (the
#                                   default)
#
# Safe to run again: only what is missing is installed. Not root and no
# sudo: it names the missing packages and the command that installs them,
# and exits with 1.
set -euo pipefail

set_name=${1:-test}
run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev qt6-svg-dev libre2-dev
  librsvg2-bin fonts-dejavu-core
  qt6-l10n-tools qt6-translations-l10n gettext
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  dbus-daemon dbus-session-bus-common libglib2.0-bin fonts-liberation2
  xvfb xauth xdotool x11-utils imagemagick openbox xclip trayer
  dpkg-dev debhelper desktop-file-utils appstream lintian
  clang libclang-rt-14-dev clang-format
  locales at-spi2-core python3-pyatspi weston qt6-wayland
  libegl-mesa0 libgl1-mesa-dri
)
# The Windows build: mingw-w64 and wine; perl, python3 and the Unicode data
# make RE2's generated tables, dpkg-dev unpacks its Debian source, googletest
# brings the sources of GoogleTest. The programs' icon is made from the SVG
# by rsvg-convert and icotool, the downloads by zip and NSIS; the tests read
# the resources back with icoutils, unpack the zip, and go through the
# installer's pages on a virtual screen.
windows_packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 fonts-wine nsis icoutils
  unicode-data perl python3 dpkg-dev xz-utils cmake make gettext googletest
  librsvg2-bin zip unzip xvfb xauth openbox xdotool imagemagick
)
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [run|windows|test]" >&2; exit 2 ;;
esac

# The Windows libraries are built from Debian's sources into the build
# folder, by an ordinary user; after the packages are in.
windows_deps() {
  case $set_name in
    windows | test) "$(dirname "$0")/windows-deps.sh" ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  windows_deps
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "install-deps: these packages are missing: ${missing[*]}"
      echo "install-deps: as root, install them with:"
      echo "  apt-get install --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
windows_deps
