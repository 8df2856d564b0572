#!/usr/bin/env bash
# The Debian packages as a user gets them. The version of debian/changelog is
# checked against project(VERSION) first; then scripts/package.sh builds the
# source and binary packages from debian/ (the one package build of the test
# run) and they are checked: the control fields, the Depends the libraries
# of Build-Depends give, the files, the copyright that matches LICENSE,
# lintian on the source and the binary package, and the package unpacked
# with "dpkg -x": its karbules-cli gives an unprivileged user a karbule from
# the packaged samples, with the settings in that user's XDG folder.
#
#   package_test.sh SOURCE_FOLDER PACKAGE_BUILD_FOLDER
set -euo pipefail
source_dir=$1 build=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-package.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

# The value of a set(NAME VALUE) line of the top CMakeLists.txt.
cmake_value() { sed -n "s/^set($1 \([^ )]*\))$/\1/p" "$source_dir/CMakeLists.txt"; }

# --- the version: one release in CMakeLists.txt and debian/changelog ---------
version=$(sed -n 's/^project(Karbules VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project(Karbules VERSION ...) in CMakeLists.txt"
changelog=$source_dir/debian/changelog
changelog_version=$(dpkg-parsechangelog -l "$changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "debian/changelog is at $changelog_version, project(VERSION) at $version"
release_date=$(cmake_value KARBULES_RELEASE_DATE)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
[ "$changelog_date" = "$release_date" ] ||
  fail "debian/changelog is dated $changelog_date, KARBULES_RELEASE_DATE is $release_date"

# --- the build ----------------------------------------------------------------
"$source_dir/scripts/package.sh" "$build" >"$work/package.log" 2>&1 ||
  fail "package.sh failed: $(grep -E 'error:|\*\*\*' "$work/package.log" | head -n 20; tail -n 10 "$work/package.log")"
deb=$(tail -n 1 "$work/package.log")
[ -f "$deb" ] || fail "package.sh named no package: $(tail -n 5 "$work/package.log")"
echo "built $deb"
# Unless told nocheck, the build ran the core's and the terminal's suites.
case " ${DEB_BUILD_OPTIONS:-} " in
  *" nocheck "*) ;;
  *) [ "$(grep -c '^100% tests passed' "$work/package.log")" -eq 2 ] ||
       fail "the package build did not pass the core and terminal suites" ;;
esac
dsc=$(dirname "$deb")/karbules_$version.dsc
[ -f "$dsc" ] || fail "no source package $dsc beside the binary one"

# --- the control fields ---------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = karbules ] || fail "wrong package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "the package is at $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg-architecture -qDEB_HOST_ARCH)" ] ||
  fail "wrong architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "wrong section: $(field Section)"
[ "$(field Homepage)" = "$(cmake_value KARBULES_HOMEPAGE)" ] ||
  fail "the Homepage field is not KARBULES_HOMEPAGE: $(field Homepage)"
"$source_dir/scripts/project-addresses.sh" || fail "debian/ carries other addresses than CMakeLists.txt"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | sed -n 2p | grep -q 'karbules-cli\|Karbules' ||
  fail "no long description: $(field Description)"
dsc_field() { sed -n "s/^$1: //p" "$dsc"; }
[ "$(dsc_field Format)" = "3.0 (native)" ] || fail "source format: $(dsc_field Format)"
[ "$(dsc_field Version)" = "$version" ] || fail "the source package is at $(dsc_field Version)"

# Each library the build compiles against gives a dependency of the package.
build_depends=$(dsc_field Build-Depends)
depends=$(field Depends)
case $depends in *-dev[\ ,]* | *-dev) fail "Depends names a development package: $depends" ;; esac
while read -r dev runtime; do
  [[ ", $build_depends," == *", $dev"[\ ,]* ]] || fail "$dev is not in Build-Depends: $build_depends"
  [[ ", $depends," =~ ,\ ${runtime}[\ ,] ]] || fail "no $runtime in Depends (from $dev): $depends"
done <<'EOF'
qt6-base-dev libqt6core6
qt6-base-dev libqt6gui6
qt6-base-dev libqt6widgets6
qt6-base-dev libqt6network6
qt6-base-dev libqt6dbus6
qt6-svg-dev libqt6svg6
libre2-dev libre2-[0-9]+
libxcb1-dev libxcb1
EOF

# --- the files ------------------------------------------------------------------
root=$work/root
dpkg -x "$deb" "$root"
expected=(
  usr/bin/karbules
  usr/bin/karbules-cli
  usr/share/applications/io.github.karbules.karbules.desktop
  usr/share/bash-completion/completions/karbules-cli
  usr/share/doc/karbules/Readme.txt
  usr/share/doc/karbules/changelog.gz
  usr/share/doc/karbules/copyright
  usr/share/icons/hicolor/scalable/apps/karbules.svg
  usr/share/karbules/Proverbs.txt
  usr/share/karbules/Proverbs.txt.ndx
  usr/share/karbules/Readme.txt
  usr/share/karbules/translations/karbules_de.qm
  usr/share/karbules/translations/karbules_fr.qm
  usr/share/lintian/overrides/karbules
  usr/share/locale/de/LC_MESSAGES/karbules.mo
  usr/share/locale/fr/LC_MESSAGES/karbules.mo
  usr/share/man/man1/karbules-cli.1.gz
  usr/share/man/man1/karbules.1.gz
  usr/share/metainfo/io.github.karbules.karbules.metainfo.xml
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/karbules.png")
done
actual=$(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "the package's files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$actual") || true)"
[ -f "$root/usr/share/doc/karbules/Readme.txt" ] || fail "the read-me link in the doc folder is broken"
zcat "$root/usr/share/doc/karbules/changelog.gz" | cmp -s - "$changelog" ||
  fail "the packaged changelog is not debian/changelog"

# The copyright file carries the licence of LICENSE, word for word: the
# copyright line as the Copyright field, the permission text as the licence.
copyright=$root/usr/share/doc/karbules/copyright
grep -q '^License: Expat$' "$copyright" || fail "no Expat licence in the copyright file"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$copyright" ||
  fail "the copyright line differs from LICENSE"
# The text is the paragraph after the last "License: Expat" line.
licence_text=$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
  "$copyright" | sed 's/^ \.$//; s/^ //')
diff <(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE") <(echo "$licence_text") ||
  fail "the licence text in the copyright file differs from LICENSE"

# --- lintian ----------------------------------------------------------------------
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh test installs it)"
lintian --pedantic --display-info --display-experimental "$dsc" "$deb" >"$work/lintian.log" 2>&1 ||
  true
cat "$work/lintian.log"
if grep -E '^[EWIPX]: ' "$work/lintian.log"; then fail "lintian reports tags without an override"; fi

# --- the unpacked programs, run by an unprivileged user ---------------------------
for program in karbules karbules-cli; do
  "$root/usr/bin/$program" --version | grep -qw "$version" || fail "$program --version is not $version"
done

# The unpacked tree must be an installed copy to that user, not a portable
# one: root's files are read-only to nobody; an ordinary user's own tree is
# made read-only (the trap gives the write bit back for the cleanup).
home=$work/home
mkdir -p "$home"
chmod 777 "$home"
runner=()
if [ "$(id -u)" -eq 0 ]; then runner=(runuser -u nobody --); else chmod -R a-w "$root"; fi
"${runner[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_CACHE_HOME="$home/cache" "$root/usr/bin/karbules-cli" next -c \
  >"$work/karbule" 2>"$work/source" || fail "the first pick failed: $(cat "$work/source")"
[ -s "$work/karbule" ] || fail "the first pick showed nothing"
samples=$root/usr/share/karbules/Proverbs.txt
[ "$(cat "$work/source")" = "$samples" ] || fail "the karbule came from $(cat "$work/source"), not $samples"
grep -qxF "$(head -n 1 "$work/karbule")" "$samples" || fail "the karbule is not in the samples"
[ -f "$home/config/Karbules/Karbules.ini" ] || fail "no settings in the XDG folder"
[ -z "$(find "$root" -name Karbules.ini)" ] || fail "settings were written into the package's tree"
echo "package test passed"
