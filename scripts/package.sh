#!/usr/bin/env bash
# Builds the Debian source and binary packages of Karbules from debian/ and
# checks them with lintian:
#
#   scripts/package.sh [BUILD_FOLDER]      (default: build-deb)
#
# Installs what is missing first. dpkg-buildpackage writes its results beside
# the source tree it builds, so the sources are copied into
# BUILD_FOLDER/package/karbules-VERSION and everything lands in
# BUILD_FOLDER/package: nothing is written outside the build folder. Prints
# the path of the .deb as its last line. Fails when lintian reports any tag
# that no override in debian/ explains.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=${1:-build-deb}
version=$(dpkg-parsechangelog -S Version)
out=$build/package
tree=$out/karbules-$version

# The files of the checkout: with git, the tracked ones and the new ones not
# ignored (a file not yet added still belongs to the sources); without git,
# every file but version control and build* folders.
checkout_files() {
  if git -c safe.directory="$PWD" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # The checkout may belong to another user: its file list is only read.
    git -c safe.directory="$PWD" ls-files -z --cached --others --exclude-standard
  else
    find . -mindepth 1 \( -name .git -o -path './build*' \) -prune \
      -o \( -type f -o -type l \) -printf '%P\0'
  fi
}

# Build output is never source: this build folder, a folder CMake configured
# at the top, and the obj-* folder of a package build run in the checkout.
skip=$(realpath -m --relative-to=. "$build")
is_build_output() {
  local top=${1%%/*}
  [ "$top" != "$1" ] || return 1
  case $1 in "$skip"/* | obj-*/*) return 0 ;; esac
  [ -e "$top/CMakeCache.txt" ]
}

source_files() {
  local file
  checkout_files | while IFS= read -r -d '' file; do
    # A file deleted but still in git's index is gone from the sources.
    [ -e "$file" ] || [ -L "$file" ] || continue
    is_build_output "$file" || printf '%s\0' "$file"
  done
}

rm -rf "$out"
mkdir -p "$tree"
source_files | tar --null -T - -cf - | tar -xf - -C "$tree"

# The compiler cache, when there is one: the package build gives its steps a
# HOME of their own, so the cache folder is named here.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  CCACHE_BASEDIR=$(realpath "$tree")
  export CCACHE_DIR CCACHE_BASEDIR
fi

# The source package and the binary one in one run; no signing. Debian's
# compile flags show warnings no other build sees (the fortified C library's
# unused results): here they are errors, as in every build of the project.
# DEB_BUILD_OPTIONS (noopt, nocheck, ...) is passed on as it is.
(cd "$tree" && KARBULES_WERROR=ON dpkg-buildpackage -us -uc -Jauto)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes=$out/karbules_${version}_$arch.changes
deb=$(realpath "$out/karbules_${version}_$arch.deb")

if command -v lintian >/dev/null; then
  # The source package, the binary packages and the build record, as a
  # reviewer reads them: every tag fails, down to the pedantic and the
  # experimental ones; debian/*lintian-overrides say why the rest are fine.
  # noopt turns the fortified functions off, as it must: that tag then
  # tells nothing.
  suppress=()
  case " ${DEB_BUILD_OPTIONS:-} " in
    *" noopt "*) suppress=(--suppress-tags hardening-no-fortify-functions) ;;
  esac
  lintian --pedantic --display-info --display-experimental "${suppress[@]}" \
    --fail-on error,warning,info,pedantic,experimental "$changes"
else
  echo "lintian is not installed: the package was not checked" >&2
fi
echo "$deb"
