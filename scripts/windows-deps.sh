#!/usr/bin/env bash
# Builds the libraries of the Windows build from Debian's sources into
# build-windows/deps/prefix: RE2 from the re2 source package and GoogleTest
# from the googletest package's /usr/src/googletest, both static, with the
# mingw-w64 toolchain. A second run finds the stamp and does nothing.
#
#   scripts/windows-deps.sh [BUILD_FOLDER]    (default build-windows)
#
# Needs no root: apt reads a sources list and keeps its state in the build
# folder, so the machine's apt configuration stays as it is.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$source_dir/build-windows}")
deps=$build/deps
prefix=$deps/prefix
work=$deps/work
toolchain=$source_dir/cmake/mingw-w64.cmake
jobs=${KARBULES_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
say() { echo "windows-deps: $*" >&2; }

# The same RE2 as the Linux build's where that one is installed.
re2_version=$(dpkg-query -W -f='${source:Version}' libre2-dev 2>/dev/null || true)
gtest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)
# "mapped": built with the source paths mapped (below); libraries built
# before that are built again.
stamp_text="re2 ${re2_version:-newest} googletest ${gtest_version:-none} mapped"
if [ -f "$prefix/.stamp" ] && [ "$(cat "$prefix/.stamp")" = "$stamp_text" ]; then
  exit 0
fi
[ -d /usr/src/googletest ] || { say "/usr/src/googletest is missing (package googletest)"; exit 1; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { say "the cross compiler is missing: scripts/install-deps.sh windows"; exit 1; }

started=$SECONDS
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"

# A private apt: the deb-src twins of the machine's Debian entries.
apt_dir=$work/apt
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
source_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # One stanza per paragraph; only Debian's own archives.
    awk -v RS= '/URIs:[^\n]*debian/ { sub(/Types: deb/, "Types: deb-src"); print; print "" }' \
      "$f" >"$apt_dir/parts/$(basename "$f")"
  done
}
source_entries >"$apt_dir/sources.list"
apt_options=(-o Dir::Etc::SourceList="$apt_dir/sources.list"
             -o Dir::Etc::SourceParts="$apt_dir/parts"
             -o Dir::State::Lists="$apt_dir/lists"
             -o Dir::Cache="$apt_dir/cache"
             -qq)
# As root apt hands the download to its _apt user, who may not enter the
# build folder; the files are checked against the signed index either way.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
say "fetching the re2 source package"
apt-get "${apt_options[@]}" update
(cd "$work" && apt-get "${apt_options[@]}" source --download-only "re2${re2_version:+=$re2_version}")
dpkg-source --no-check -x "$work"/re2_*.dsc "$work/re2" >/dev/null

# The +dfsg source leaves out three generated tables; made as Debian's
# rules make them, from the Unicode data of the unicode-data package.
say "generating RE2's tables"
(
  cd "$work/re2"
  perl re2/make_perl_groups.pl >re2/perl_groups.cc
  python3 re2/make_unicode_groups.py >re2/unicode_groups.cc
  python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc
)

cross_build() { # NAME SOURCE [CMAKE OPTIONS...]
  local name=$1 src=$2
  shift 2
  say "building $name"
  # The sources' paths as the library names them (RE2's messages carry
  # __FILE__) lose the folder of this build, so that the programs linked
  # with it are the same bytes wherever it was built.
  local mapped="-ffile-prefix-map=$work/= -ffile-prefix-map=$src/="
  cmake -S "$src" -B "$work/$name-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_C_FLAGS="$mapped" -DCMAKE_CXX_FLAGS="$mapped" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR= "$@" >"$work/$name-configure.log"
  cmake --build "$work/$name-build" -j"$jobs" >"$work/$name-build.log"
  cmake --install "$work/$name-build" >"$work/$name-install.log"
}
cross_build re2 "$work/re2" -DRE2_BUILD_TESTING=OFF
cross_build googletest /usr/src/googletest

rm -rf "$work"
echo "$stamp_text" >"$prefix/.stamp"
say "built in $((SECONDS - started)) s: $(du -sh "$prefix" | cut -f1) in $prefix"
