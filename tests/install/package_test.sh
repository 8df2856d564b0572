#!/usr/bin/env bash
# The Debian package: scripts/package.sh builds it (in a build folder of its
# own, with lintian when it is installed), then it is unpacked into a
# throwaway root with "dpkg -x" and checked: the control fields, the files,
# the copyright that matches LICENSE, and the unpacked karbules-cli giving an
# unprivileged user a karbule from the packaged samples.
#
#   package_test.sh SOURCE_FOLDER PACKAGE_BUILD_FOLDER
set -euo pipefail
source_dir=$1 build=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-package.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"

"$source_dir/scripts/package.sh" "$build" >"$work/package.log" 2>&1 ||
  fail "package.sh failed: $(tail -n 40 "$work/package.log")"
deb=$(tail -n 1 "$work/package.log")
[ -f "$deb" ] || fail "package.sh named no package: $(tail -n 5 "$work/package.log")"
echo "built $deb"

version=$(sed -n 's/^project(Karbules VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Package)" = karbules ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "version is not $version-1"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no dependency on Qt: $(dpkg-deb -f "$deb" Depends)"

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/karbules usr/bin/karbules-cli usr/share/doc/karbules/copyright \
  usr/share/doc/karbules/changelog.Debian.gz usr/share/doc/karbules/Readme.txt \
  usr/share/karbules/Proverbs.txt.ndx usr/share/applications/karbules.desktop \
  usr/share/metainfo/org.example.Karbules.metainfo.xml \
  usr/share/icons/hicolor/256x256/apps/karbules.png usr/share/man/man1/karbules.1.gz; do
  [ -f "$root/$file" ] || fail "$file is not in the package"
done
[ -z "$(find "$root" -path '*/usr/local*')" ] || fail "the package installs into /usr/local"

# The copyright file carries the licence of LICENSE, word for word.
copyright=$root/usr/share/doc/karbules/copyright
grep -q '^License: Expat$' "$copyright" || fail "no Expat licence in the copyright file"
grep -qF "$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$copyright" ||
  fail "the copyright line differs from LICENSE"
# The text is the paragraph after the last "License: Expat" line.
licence_text=$(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
  "$copyright" | sed 's/^ \.$//; s/^ //')
diff <(sed -n '3,$p' "$source_dir/LICENSE") <(echo "$licence_text") ||
  fail "the licence text in the copyright file differs from LICENSE"

[ "$("$root/usr/bin/karbules-cli" --version)" = "karbules-cli $version" ] || fail "wrong --version"

# The unpacked karbules-cli by an unprivileged user: the folder is read-only
# to it, so the settings go to its XDG folder, and the first pick comes from
# the packaged samples.
home=$work/home
mkdir -p "$home"
chmod 777 "$home"
run_as() { if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
run_as env HOME="$home" XDG_CONFIG_HOME="$home/config" "$root/usr/bin/karbules-cli" next \
  >"$work/karbule" 2>"$work/status" || fail "the first pick failed: $(cat "$work/status")"
[ -s "$work/karbule" ] || fail "the first pick showed nothing"
[ -f "$home/config/Karbules/Karbules.ini" ] || fail "no settings in the XDG folder"

if command -v lintian >/dev/null; then
  lintian --display-info "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
else
  echo "lintian is not installed: the package was not checked by it"
fi
echo "package test passed"
