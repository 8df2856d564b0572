#!/usr/bin/env bash
# scripts/install-deps.sh as an ordinary user, against a stand-in dpkg-query
# that reports every package missing: without sudo it names the packages and
# the command that installs them and exits 1; with sudo it installs them
# through it; the "run" and "windows" sets are parts of the "test" set.
#
#   install_deps_test.sh SOURCE_FOLDER
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$source_dir/scripts/install-deps.sh" "$work/"

# A PATH of our own: no sudo, apt-get or dpkg-query but the stand-ins.
tools=$work/tools
mkdir "$tools"
for tool in grep id; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
printf '#!/bin/bash\nexit 1\n' >"$tools/dpkg-query"
printf '#!/bin/bash\necho "apt-get $*" >>"%s/log"\n' "$work" >"$tools/apt-get"
printf '#!/bin/bash\necho "sudo $1" >>"%s/log"\nexec "$@"\n' "$work" >"$work/sudo"
chmod 755 "$tools/dpkg-query" "$tools/apt-get" "$work/sudo"
chmod 777 "$work"

# As root the script would install for real: it runs as nobody instead.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- "$@"
  else
    "$@"
  fi
}
deps() { as_user env -i PATH="$tools" /bin/bash "$work/install-deps.sh" "$@"; }

for set in run test; do
  code=0
  deps "$set" >"$work/out" 2>"$work/err" || code=$?
  [ $code -eq 1 ] || fail "$set without sudo: exit $code, not 1: $(cat "$work/err")"
  grep -q "apt-get install .*qt6-base-dev" "$work/err" ||
    fail "$set without sudo: no command that installs the packages: $(cat "$work/err")"
  grep -q "missing: .*cmake" "$work/err" || fail "$set without sudo: the missing packages are not named"
  [ ! -e "$work/log" ] || fail "$set without sudo: apt-get ran: $(cat "$work/log")"
  grep -o 'apt-get install .*' "$work/err" >"$work/$set.command"
done
grep -q lintian "$work/test.command" || fail "the test set lacks lintian"
! grep -q lintian "$work/run.command" || fail "the run set holds the test tools"
for p in $(sed 's/^apt-get install --no-install-recommends //' "$work/run.command"); do
  grep -qw -- "$p" "$work/test.command" || fail "$p of the run set is not in the test set"
done
code=0
deps windows >"$work/out" 2>"$work/err" || code=$?
[ $code -eq 1 ] || fail "windows without sudo: exit $code, not 1: $(cat "$work/err")"
grep -o 'apt-get install .*' "$work/err" >"$work/windows.command"
grep -q g++-mingw-w64-x86-64-posix "$work/windows.command" || fail "the windows set lacks the cross compiler"
! grep -q qt6-base-dev "$work/windows.command" || fail "the windows set holds the Qt tools"
for p in $(sed 's/^apt-get install --no-install-recommends //' "$work/windows.command"); do
  grep -qw -- "$p" "$work/test.command" || fail "$p of the windows set is not in the test set"
done

code=0
ln -s "$work/sudo" "$tools/sudo"
deps run >"$work/out" 2>"$work/err" || code=$?
[ $code -eq 0 ] || fail "with sudo: exit $code: $(cat "$work/err")"
grep -q "^sudo apt-get" "$work/log" || fail "with sudo: apt-get did not run through sudo: $(cat "$work/log")"
grep -q "^apt-get install .*cmake" "$work/log" || fail "with sudo: nothing installed: $(cat "$work/log")"

code=0
deps bogus 2>/dev/null || code=$?
[ $code -eq 2 ] || fail "an unknown set: exit $code, not 2"
echo "install-deps: passed"
