# Sourced by the Windows package tests: a fresh wine prefix of the caller's
# own in WORK (set before), HOME and the XDG folders inside it, one
# wineserver for the caller's run, ended when the caller exits.
rm -rf "$work"
mkdir -p "$work/home"
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
export XDG_CACHE_HOME=$HOME/.cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# No download dialogs for .NET and the HTML engine, no menu entries of
# wine's in the private HOME.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
# The same fonts in every prefix, so that pages look the same each run.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -p </dev/null >/dev/null 2>&1

# What a Windows program prints, without the CR of its line ends.
win() { wine "$@" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
