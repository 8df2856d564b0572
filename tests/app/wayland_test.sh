#!/usr/bin/env bash
# wayland_test.sh PROGRAM [ARG...]: runs a test program on a private headless
# Wayland compositor (weston with its desktop shell), in a runtime folder of
# its own. Skips (77) where weston or Qt's Wayland platform is missing.
# WAYLAND_TEST_WIDTH and WAYLAND_TEST_HEIGHT set the output's size.
set -u
if ! command -v weston >/dev/null; then
    echo "SKIP: weston is not installed (scripts/install-deps.sh test installs it)"
    exit 77
fi
if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so" >/dev/null; then
    echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"
    exit 77
fi
runtime=$(mktemp -d "${TMPDIR:-/tmp}/wayland.XXXXXX")
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
size=()
[ -n "${WAYLAND_TEST_WIDTH:-}" ] && size+=("--width=$WAYLAND_TEST_WIDTH")
[ -n "${WAYLAND_TEST_HEIGHT:-}" ] && size+=("--height=$WAYLAND_TEST_HEIGHT")
weston --backend=headless-backend.so --socket=karbules-test --idle-time=0 "${size[@]}" \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
finish() {
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT
for ((tenths = 0; tenths < 100; tenths++)); do
    [ -S "$runtime/karbules-test" ] && break
    if ! kill -0 "$weston_pid" 2>/dev/null; then
        cat "$runtime/weston.log" >&2
        echo "FAIL: weston ended before it listened" >&2
        exit 1
    fi
    sleep 0.1
done
unset DISPLAY
export WAYLAND_DISPLAY=karbules-test QT_QPA_PLATFORM=wayland
"$@"
status=$?
[ "$status" -eq 0 ] || cat "$runtime/weston.log" >&2
exit "$status"
