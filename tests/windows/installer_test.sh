#!/usr/bin/env bash
# The Windows packages under wine, in a wine prefix of this test's own:
# the installer run silently installs for the user without administrator
# rights, with a Start menu entry and an entry in the installed programs;
# the installed program keeps its settings in %APPDATA%; the uninstaller run
# silently removes every file, the entries and the Run value and keeps the
# settings; the portable zip unpacked into a folder with a blank and
# letters beyond ASCII in its name keeps Karbules.ini beside its programs.
#
#   installer_test.sh BUILD_FOLDER
#
# Reads BUILD_FOLDER/package, which make-packages.sh made.
set -euo pipefail
build=$(realpath "$1")
# shellcheck source=/dev/null
. "$build/windows-package.env"
zip_file=$build/package/karbules-$VERSION-portable.zip
setup_file=$build/package/karbules-$VERSION-setup.exe
work=$build/tests/installer
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
say() { echo "installer_test: $*" >&2; }

unset DISPLAY WAYLAND_DISPLAY
# shellcheck source=wine-prefix.sh
. "$(dirname "$0")/wine-prefix.sh"
reg_value() { # KEY NAME: the data of a value, empty when there is none
  win reg query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
run_cli() { # PROGRAM: its karbule; its messages in $work/stderr
  wine "$1" next </dev/null 2>"$work/stderr" | tr -d '\r'
}
local_app_data=$(win cmd /c echo '%LOCALAPPDATA%')
app_data=$(win cmd /c echo '%APPDATA%')
install_dir="$local_app_data\\Programs\\Karbules"
install_unix=$(unix_path "$install_dir")
settings_unix=$(unix_path "$app_data\\Karbules\\Karbules.ini")
shortcut_unix=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Karbules.lnk")
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Karbules'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

# The files of the package, relative to its top folder.
package_files=$(unzip -Z1 "$zip_file" | sed 's|^[^/]*/||' | sort)

# Every file of the user's drive but the system's own and the temporary
# ones: what the program and its installer may leave behind.
drive_files() {
  find "$WINEPREFIX/dosdevices/c:/" \( -path '*/c:/windows' -o -name Temp \) -prune -o -type f -print |
    sort
}
files_before=$(drive_files)

say "installing silently"
wine "$setup_file" /S </dev/null >/dev/null 2>&1 || fail "the installer ended with $?"
installed_files=$(cd "$install_unix" 2>/dev/null && find . -type f -printf '%P\n' | sort || true)
expected_files=$(printf '%s\nUninstall.exe\n' "$package_files" | sort)
[ "$installed_files" = "$expected_files" ] ||
  fail "installed files differ from the package's: $(diff <(echo "$expected_files") <(echo "$installed_files") | tr '\n' ' ')"
[ -f "$shortcut_unix" ] || fail "no Start menu entry at $shortcut_unix"
main_program="$install_dir\\bin\\karbules-cli.exe"
[ -z "$WINDOW" ] || main_program="$install_dir\\bin\\karbules.exe"
shortcut=$(python3 "$(dirname "$0")/shortcut.py" "$shortcut_unix" 2>&1 || true)
# It starts the program in its own folder, as a start from Explorer does.
[ "$(sed -n 's/^target=//p' <<<"$shortcut")" = "$main_program" ] ||
  fail "the Start menu entry does not start $main_program: $shortcut"
[ "$(sed -n 's/^folder=//p' <<<"$shortcut")" = "$install_dir\\bin" ] ||
  fail "the Start menu entry does not start in $install_dir\\bin: $shortcut"
[ "$(reg_value "$uninstall_key" DisplayName)" = Karbules ] || fail "no DisplayName in $uninstall_key"
[ "$(reg_value "$uninstall_key" DisplayVersion)" = "$VERSION" ] || fail "DisplayVersion is not $VERSION"
[ "$(reg_value "$uninstall_key" InstallLocation)" = "$install_dir" ] || fail "InstallLocation is not $install_dir"
[ "$(reg_value "$uninstall_key" UninstallString)" = "\"$install_dir\\Uninstall.exe\"" ] ||
  fail "UninstallString is $(reg_value "$uninstall_key" UninstallString)"
[ "$(reg_value "$uninstall_key" QuietUninstallString)" = "\"$install_dir\\Uninstall.exe\" /S" ] ||
  fail "QuietUninstallString is $(reg_value "$uninstall_key" QuietUninstallString)"

say "running the installed karbules-cli"
karbule=$(run_cli "$install_unix/bin/karbules-cli.exe") || fail "karbules-cli next ended with $?: $(cat "$work/stderr")"
# The sample collection was selected at the first start: its karbule is one
# of the sample file's.
grep -qxF "${karbule%%$'\n'*}" "$install_unix/share/karbules/Proverbs.txt" ||
  fail "the installed copy showed no karbule of the sample collection: '$karbule'"
[ -f "$settings_unix" ] || fail "the installed copy keeps no settings in $settings_unix"
grep -qi 'Proverbs.txt.ndx' "$settings_unix" 2>/dev/null ||
  fail "the settings in %APPDATA% do not select the sample collection"
[ ! -e "$install_unix/bin/Karbules.ini" ] || fail "the installed copy wrote Karbules.ini beside itself"
settings_before=$(cat "$settings_unix" 2>/dev/null || true)

# The value the window program writes when it is to start with Windows.
win reg add "$run_key" /v Karbules /t REG_SZ /d "\"$main_program\" -delay" /f >/dev/null
[ -n "$(reg_value "$run_key" Karbules)" ] || fail "the Run value could not be set for the test"

say "uninstalling silently"
wine "$install_unix/Uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "the uninstaller ended with $?"
# The uninstaller runs on from a copy of itself in the temporary folder, so
# that it can remove its own file: wait for that copy.
for _ in $(seq 1 60); do
  [ -e "$install_unix/Uninstall.exe" ] || break
  sleep 0.5
done
sleep 1
left=$(cd "$install_unix" 2>/dev/null && find . -mindepth 1 -printf '%P\n' || true)
[ -z "$left" ] || fail "the uninstaller left $(echo "$left" | tr '\n' ' ')"
[ ! -e "$install_unix" ] || fail "the uninstaller left the empty folder $install_unix"
[ ! -e "$shortcut_unix" ] || fail "the uninstaller left the Start menu entry"
win reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller left $uninstall_key"
[ -z "$(reg_value "$run_key" Karbules)" ] || fail "the uninstaller left the Run value"
[ "$(cat "$settings_unix" 2>/dev/null || true)" = "$settings_before" ] ||
  fail "the uninstaller did not keep the settings in $settings_unix"
# What the program made of its own (its cache) goes too; the settings
# folder (with the favourites) alone stays.
left_behind=$(comm -13 <(echo "$files_before") <(drive_files) | grep -vF "$(dirname "$settings_unix")/" || true)
[ -z "$left_behind" ] || fail "the uninstaller left $(echo "$left_behind" | tr '\n' ' ')"

say "running the portable copy from a folder with a blank and accents in its name"
portable="$WINEPREFIX/drive_c/Mes programmes à moi"
mkdir -p "$portable"
unzip -q "$zip_file" -d "$portable"
# The whole listing read: a reader that stops early (head) may leave unzip
# to die of a closed pipe, which pipefail then takes for a failure.
top=$portable/$(unzip -Z1 "$zip_file" | sed -n '1s|/.*||p')
karbule=$(run_cli "$top/bin/karbules-cli.exe") || fail "the portable karbules-cli next ended with $?: $(cat "$work/stderr")"
grep -qxF "${karbule%%$'\n'*}" "$top/share/karbules/Proverbs.txt" ||
  fail "the portable copy showed no karbule of the sample collection: '$karbule'"
[ -f "$top/bin/Karbules.ini" ] || fail "the portable copy keeps no Karbules.ini beside itself"
[ "$(cat "$settings_unix" 2>/dev/null || true)" = "$settings_before" ] ||
  fail "the portable copy changed the settings in %APPDATA%"

if [ "$failures" -ne 0 ]; then
  say "$failures failures"
  exit 1
fi
say "all passed"
