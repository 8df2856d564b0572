# Sourced by the end-to-end scripts: what each of them needs first (the
# tools, the built program), a private X server without a window manager, and
# polling. Xvfb picks a free display number itself and writes it only once it
# accepts connections, so two runs never race for a number or start early.

# require_tools TOOL...: skips the test (exit 77) when one is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    done
}

# require_program BIN_DIR: the window program must have been built there.
require_program() {
    [ -x "$1/karbules" ] && return 0
    echo "FAIL: $1/karbules has not been built" >&2
    exit 1
}

note() { echo "    $*"; }

# show_file TITLE FILE: the file on standard error, for a failure's report.
show_file() {
    [ -s "$2" ] || return 0
    echo "--- $1 ---" >&2
    cat "$2" >&2
}

# end_process PID: ends a process the script started, if it still runs.
end_process() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

xvfb_pid=

# start_xvfb FOLDER: sets DISPLAY; false when no server came up in 20 s.
start_xvfb() {
    local folder=$1 tenths
    # -noreset: by default the server resets when its last client leaves, and
    # a program started in that moment cannot connect.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -r -noreset \
        3>"$folder/xvfb.display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for ((tenths = 0; tenths < 200; tenths++)); do
        if [ -s "$folder/xvfb.display" ]; then
            export DISPLAY=":$(head -n 1 "$folder/xvfb.display")"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    cat "$folder/xvfb.log" >&2 || true
    return 1
}

# Stops the server and waits until it is gone, socket and lock included.
stop_xvfb() {
    end_process "$xvfb_pid"
    xvfb_pid=
}

# For a failure's report: whether the X server still runs, and what it said.
report_xvfb() {
    [ -n "$xvfb_pid" ] || return 0
    kill -0 "$xvfb_pid" 2>/dev/null || echo "the X server (pid $xvfb_pid) has ended" >&2
    show_file "X server ${DISPLAY:-}" "$1/xvfb.log"
}

# Runs a command until it succeeds; false after WAIT_TENTHS tenths of a
# second (ten seconds unless the script sets it).
wait_for() {
    local tenths
    for ((tenths = 0; tenths < ${WAIT_TENTHS:-100}; tenths++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# step NAME: the driver checks this step of window-steps.txt here.
# A picture of the whole screen as $shot_dir/NAME; none without ImageMagick.
screenshot() {
    if ! command -v import >/dev/null; then
        note "no screenshot: ImageMagick's import is not installed"
        return 0
    fi
    mkdir -p "$shot_dir"
    # Without -window, import waits for a mouse click.
    import -window root "$shot_dir/$1" 2>/dev/null || true
    note "screenshot: $shot_dir/$1"
}

# A wine of the test's own under the folder given: its prefix, HOME and XDG
# folders; no dialogs of wine's for .NET or HTML, no menu entries.
use_private_wine() {
    export WINEPREFIX=$1/prefix HOME=$1/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    export XDG_RUNTIME_DIR=$1/runtime
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# Makes the prefix with no display (wine shows no dialog of its own then),
# with the fonts the layouts are measured in, the bitmap "MS Sans Serif"
# (sserife.fon) among them, so that they are the same every run.
make_wine_prefix() {
    env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
    cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
}

step() { note "step $1"; }
# not_here NAME REASON: the driver does not check that step yet, and why.
not_here() { :; }
