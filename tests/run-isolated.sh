#!/usr/bin/env bash
# Runs one test program with a private HOME, configuration, data, cache and
# runtime folder, so that no test can touch the real user's files.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/karbules-test.XXXXXX")
trap 'chmod -R u+w "$home" 2>/dev/null; rm -rf "$home"' EXIT
# Others may enter: some tests drop to an unprivileged user.
chmod 755 "$home"
mkdir -p "$home/.config" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime"
export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export XDG_STATE_HOME="$home/.local/state"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Nor the user's session bus: the window offers itself there. A bus nobody
# listens on, so that none is started either; a test that needs one brings
# its own (dbus-run-session, or a daemon of its own).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/runtime/no-session-bus"
export TMPDIR="$home"
# Python compiles the test scripts into the source folder otherwise.
export PYTHONDONTWRITEBYTECODE=1
# No GL driver, whichever the machine has: the windows draw without GL, and
# a test then sees the same on every machine. A driver library is also
# unloaded before the leak check, so LeakSanitizer could not even name what
# it keeps. The EGL library finds no vendor in an empty folder (Qt's Wayland
# platform then draws into shared memory, as where no driver is installed);
# on X11 and offscreen, Qt is told to leave GLX alone.
mkdir "$home/no-gl-drivers"
export __EGL_VENDOR_LIBRARY_DIRS="$home/no-gl-drivers"
export QT_XCB_GL_INTEGRATION=none QT_QPA_OFFSCREEN_NO_GLX=1
"$@"
