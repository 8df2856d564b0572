#!/usr/bin/env bash
# The window on a session bus of its own, asked with gdbus as a desktop's
# shortcut or panel widget asks it: another karbule, the one shown, the
# window hidden and shown again, and a later start with --next.
#   bus_interface_test.sh BIN_DIR
set -u
bin_dir=$1
for tool in gdbus dbus-run-session; do
    command -v "$tool" >/dev/null && continue
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
done

# Everything below runs inside a session bus of its own, which ends with it.
if [ -z "${KARBULES_BUS_TEST_PRIVATE:-}" ]; then
    KARBULES_BUS_TEST_PRIVATE=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-bus.XXXXXX")
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

name=io.github.karbules.karbules
path=/io/github/karbules/karbules
ask() {
    gdbus call --session --dest "$name" --object-path "$path" --method "$name.$1"
}
owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$name" | grep -q true
}
wait_for() {
    local tenths
    for ((tenths = 0; tenths < 200; tenths++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# The karbule a call gives back, without gdbus's tuple around it.
karbule() {
    ask Karbule | sed -e "s/^('//" -e "s/\\\\n',)\$//" -e "s/',)\$//"
}

# The program's own copy, so that the settings file beside it is this test's.
cp "$bin_dir/karbules" "$work/karbules"
printf 'one\n%%\ntwo\n%%\nthree\n%%\nfour\n' >"$work/sayings"
"$bin_dir/karbules-cli" --settings "$work/Karbules.ini" index "$work/sayings" >/dev/null
"$bin_dir/karbules-cli" --settings "$work/Karbules.ini" select "$work/sayings.ndx" >/dev/null

# No window yet: --next starts one, which takes the name.
"$work/karbules" --next >"$work/program.log" 2>&1 &
program_pid=$!
wait_for owned || { fail "the window did not take $name"; cat "$work/program.log" >&2; exit 1; }

introspected=$(gdbus introspect --session --dest "$name" --object-path "$path")
for method in ShowAnother ShowWindow HideWindow WindowShown Karbule; do
    grep -q "$method(" <<<"$introspected" || fail "$method is not offered"
done

seen=("$(karbule)")
ask ShowAnother >/dev/null || fail "ShowAnother was refused"
seen+=("$(karbule)")
# A later start with --next asks the running window and ends at once.
timeout 30 "$work/karbules" --next >"$work/second.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "the second start with --next ended with $code"
seen+=("$(karbule)")
ask ShowAnother >/dev/null
seen+=("$(karbule)")
# Four picks of four karbules: each one once, in the walk's order.
sorted=$(printf '%s\n' "${seen[@]}" | sort | tr '\n' ' ')
[ "$sorted" = "four one three two " ] || fail "the karbules shown were: ${seen[*]}"

[ "$(ask WindowShown)" = "(true,)" ] || fail "the window is not reported shown"
ask HideWindow >/dev/null
[ "$(ask WindowShown)" = "(false,)" ] || fail "the window is not reported hidden"
ask ShowWindow >/dev/null
[ "$(ask WindowShown)" = "(true,)" ] || fail "the window did not come back"

# The window ends as ever, and lets the name go.
kill -TERM "$program_pid"
wait "$program_pid"
code=$?
program_pid=
[ "$code" = 0 ] || fail "the window ended with $code"
owned && fail "$name is still owned after the window ended"
grep -q '^Index=' "$work/Karbules.ini" || fail "the walk was not stored"

if [ "$failures" -gt 0 ]; then
    cat "$work/program.log" >&2
    exit 1
fi
echo "PASS: the window answers on the session bus"
