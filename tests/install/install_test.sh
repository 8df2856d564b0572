#!/usr/bin/env bash
# An installed copy as a user gets it: "cmake --install" into a throwaway
# DESTDIR, the tree checked file by file, the desktop entry, the AppStream
# data, the manual pages and the completion checked by their own tools, and
# the installed karbules-cli run by an unprivileged user to whom the installed
# tree is read-only: settings land in its XDG folder, never beside the
# program, and the first pick comes from the installed sample collection.
#
#   install_test.sh BUILD_FOLDER WITH_WINDOWS(ON|OFF)
set -euo pipefail
build=$1 gui=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-install.XXXXXX")
# "cmake --install" lists what it installed in the build folder. The list of
# a real install (what removes it again) must outlive this throwaway one.
manifest=$build/install_manifest.txt
cleanup() {
  if [ -e "$work/manifest" ]; then
    cp "$work/manifest" "$manifest"
  else
    rm -f "$manifest" 2>/dev/null || true
  fi
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
[ ! -e "$manifest" ] || cp "$manifest" "$work/manifest"

root=$work/root
prefix=/usr/local
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
tree=$root$prefix

# --- the tree ---------------------------------------------------------------
expected=(
  bin/karbules-cli
  share/bash-completion/completions/karbules-cli
  share/doc/karbules/LICENSE
  share/karbules/Proverbs.txt
  share/karbules/Proverbs.txt.ndx
  share/karbules/Readme.txt
  share/locale/de/LC_MESSAGES/karbules.mo
  share/locale/fr/LC_MESSAGES/karbules.mo
  share/man/man1/karbules-cli.1.gz
)
if [ "$gui" = ON ]; then
  expected+=(
    bin/karbules
    share/applications/io.github.karbules.karbules.desktop
    share/karbules/translations/karbules_de.qm
    share/karbules/translations/karbules_fr.qm
    share/metainfo/io.github.karbules.karbules.metainfo.xml
    share/icons/hicolor/scalable/apps/karbules.svg
    share/man/man1/karbules.1.gz
  )
  for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/karbules.png")
  done
fi
actual=$(cd "$tree" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$actual") || true)"
[ -z "$(find "$root" -name Karbules.ini)" ] || fail "a settings file was installed"
cmp -s "$tree/share/karbules/Proverbs.txt.ndx" "$build/share/karbules/Proverbs.txt.ndx" ||
  fail "the installed index is not the one the build made"
# The read-me lies beside the samples, where the Help menu reads it, in the
# build folder as in the installed copy; the documentation folder, which a
# system may leave out, holds only a relative link to it.
cmp -s "$tree/share/karbules/Readme.txt" "$build/share/karbules/Readme.txt" ||
  fail "the build folder holds no share/karbules/Readme.txt like the installed one"
links=$(cd "$tree" && find . -type l -printf '%P -> %l\n')
[ "$links" = "share/doc/karbules/Readme.txt -> ../../karbules/Readme.txt" ] ||
  fail "the links installed are not the read-me's one: $links"
cmp -s "$tree/share/doc/karbules/Readme.txt" "$tree/share/karbules/Readme.txt" ||
  fail "the read-me's link in the documentation folder leads nowhere"

# --- each file checked by its own tool -------------------------------------
if [ "$gui" = ON ]; then
  for size in 16 32 48 64 128 256; do
    png=$tree/share/icons/hicolor/${size}x${size}/apps/karbules.png
    file_size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8) }')
    [ "$file_size" = "${size}x${size}" ] || fail "$png is $file_size, not ${size}x${size}"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tree/share/applications/io.github.karbules.karbules.desktop" ||
      fail "desktop-file-validate found faults"
    grep -q '^Keywords=.\+;$' "$tree/share/applications/io.github.karbules.karbules.desktop" || fail "no Keywords="
  else
    echo "desktop-file-validate is not installed: the desktop entry was not checked"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$tree/share/metainfo/io.github.karbules.karbules.metainfo.xml" ||
      fail "appstreamcli validate found faults"
  else
    echo "appstreamcli is not installed: the AppStream data was not checked"
  fi
fi
command -v man >/dev/null || echo "man is not installed: the manual pages were not checked"
command -v man >/dev/null && for page in "$tree"/share/man/man1/*.1.gz; do
  # The manual reader's own warnings, as lintian asks for them.
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
bash -n "$tree/share/bash-completion/completions/karbules-cli" || fail "completion does not parse"

# --- answers on the terminal, without a display -----------------------------
version=$(sed -n 's/^#define\? *//; s/.*VersionText = "\(.*\)";/\1/p' "$build/generated/KarbulesVersion.h")
programs=(karbules-cli)
[ "$gui" = ON ] && programs+=(karbules)
for program in "${programs[@]}"; do
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/bin/$program" --version) ||
    fail "$program --version failed"
  [ "$answer" = "$program $version" ] || fail "$program --version says '$answer'"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/bin/$program" --help |
    grep -q '^settings file: /' || fail "$program --help names no settings file"
done

# --- the installed karbules-cli, by an unprivileged user --------------------
user=nobody
run_as() { if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi; }
home=$work/home
mkdir -p "$home"
chmod 777 "$home"
# An installed copy is read-only to its users. The test owns the tree, and
# its owner may write it whatever the modes say only as root: root's part is
# played by the user nobody, an ordinary user's by that user with the modes
# taken away.
chmod -R a-w "$tree"
cli() {
  run_as env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" "$tree/bin/karbules-cli" "$@"
}
settings=$home/config/Karbules/Karbules.ini

help=$(cli --help) || fail "--help failed"
grep -qx "settings file: $settings" <<<"$help" || fail "--help names another settings file: $help"
[ ! -e "$settings" ] || fail "--help made a settings file"

first=$(cli next 2>"$work/status") || fail "the first pick failed: $(cat "$work/status")"
[ -n "$first" ] || fail "the first pick showed nothing"
grep -qxF -- "$first" <(sed '/^%$/d' "$tree/share/karbules/Proverbs.txt") ||
  fail "the first karbule '$first' is not from the sample collection"
[ -f "$settings" ] || fail "no settings in the XDG folder"
grep -q "^File0=$tree/share/karbules/Proverbs.txt.ndx" "$settings" ||
  fail "the first run did not select the installed samples: $(cat "$settings")"
[ -z "$(find "$tree" -name 'Karbules.ini*')" ] || fail "a settings file was written beside the program"

second=$(cli next 2>/dev/null) || fail "the second pick failed"
[ "$second" != "$first" ] || fail "the second pick repeated the first"

# A user who removed every file is told so, not given the samples again.
printf '[General]\r\nCount=0\r\n' >"$settings"
if cli next >/dev/null 2>"$work/status"; then fail "a pick with no files selected succeeded"; fi
grep -qi 'no karbule files' "$work/status" || fail "no notice: $(cat "$work/status")"

echo "install test passed: $(wc -l <<<"$actual") files checked"
