#!/usr/bin/env bash
# Installs the Debian 12 packages one set of work needs:
#
#   scripts/install-deps.sh run     build and run the two programs
#   scripts/install-deps.sh test    also the tests, sanitizers, fuzzers and
#                                   the Debian package (the default)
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
  dbus-daemon dbus-session-bus-common fonts-liberation2
  xvfb xauth xdotool x11-utils imagemagick openbox
  dpkg-dev debhelper desktop-file-utils appstream lintian
  clang libclang-rt-14-dev clang-format
  locales at-spi2-core python3-pyatspi weston qt6-wayland
  libegl-mesa0 libgl1-mesa-dri
)
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
