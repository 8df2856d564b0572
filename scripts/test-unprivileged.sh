#!/usr/bin/env bash
# Runs the core and terminal suites of a built folder once more as an
# unprivileged user, so a test that only passes as root shows. Run as root
# (as CI does), it works as the user nobody; run by anyone else, it has
# nothing to add and says so.
#
#   scripts/test-unprivileged.sh BUILD_FOLDER [CTEST OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: scripts/test-unprivileged.sh BUILD_FOLDER [CTEST OPTIONS...]}")
shift
user=nobody
suites=(tests/data tests/cli)

if [ "$(id -u)" -ne 0 ]; then
  echo "unprivileged: not root, so the suites above already ran unprivileged"
  exit 0
fi
as_user() { setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@"; }
if ! as_user test -x "$build/bin/karbules-cli"; then
  echo "unprivileged: $user cannot reach $build; make the folders above it" \
    "searchable (chmod o+x) to run the suites as $user" >&2
  exit 1
fi

# ctest writes its logs beside the tests it runs: a folder of the user's own
# that names the build's suites keeps the build folder as it is.
work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-unprivileged.XXXXXX")
trap 'rm -rf "$work"' EXIT
for suite in "${suites[@]}"; do
  echo "subdirs(\"$build/$suite\")"
done >"$work/CTestTestfile.cmake"
chown -R "$user" "$work"
echo "unprivileged: ${suites[*]} as $user"
as_user env HOME="$work" ctest --test-dir "$work" --output-on-failure -j"$(nproc)" "$@"
