#!/usr/bin/env bash
# Builds the Debian package of Karbules and checks it with lintian:
#
#   scripts/package.sh [BUILD_FOLDER]      (default: build-deb)
#
# Installs what is missing first, builds with Debian's hardening flags,
# prefix /usr, and prints the path of the .deb as its last line. Fails when
# lintian reports an error or a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${1:-build-deb}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi

# Every hardening feature Debian offers, immediate binding included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKARBULES_DEBIAN=ON -DKARBULES_TESTS=OFF -DKARBULES_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"

rm -f "$build"/package/karbules_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/package/karbules_*.deb)
deb=${debs[0]}

if command -v lintian >/dev/null; then
  # Infos are shown too; only errors and warnings fail the package.
  lintian --display-info --fail-on error,warning "$deb"
else
  echo "lintian is not installed: the package was not checked" >&2
fi
echo "$deb"
