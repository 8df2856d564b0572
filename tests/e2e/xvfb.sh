# Sourced by the end-to-end scripts: a private X server without a window
# manager. Xvfb picks a free display number itself and writes it only once it
# accepts connections, so two runs never race for a number or start early.

xvfb_pid=

# start_xvfb FOLDER: sets DISPLAY; false when no server came up in 20 s.
start_xvfb() {
    local folder=$1 tenths
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -r \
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
    [ -n "$xvfb_pid" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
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
