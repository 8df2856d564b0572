#!/usr/bin/env bash
# Writes the message template of the core and karbules-cli to $1 (default
# po/karbules.pot) from the sources as they are now. Run from anywhere.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/po/karbules.pot}
cd "$root"
# A fixed order, and file names without line numbers: the template changes
# only when a message does, not whenever a line moves.
# src/app: the window program's terminal answers and the messages of its
# standard C++ parts; its Qt texts are in the windows' .ts files.
mapfile -t sources < <(ls src/data/*/*.h src/data/*/*.cpp src/cli/*.h src/cli/*.cpp src/app/*.h \
    src/app/*.cpp | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --add-location=file --add-comments=Translators: \
    --keyword=TranslateCore --keyword=N_ --keyword=PluralText:2,3 --keyword=CountText:2,3 \
    --flag=TranslateCore:1:c-format \
    --flag=PluralText:2:c-format --flag=PluralText:3:c-format \
    --package-name=karbules --msgid-bugs-address="$(sed -n "s/^set(KARBULES_HOMEPAGE \([^ )]*\))$/\1/p" CMakeLists.txt)" \
    --copyright-holder='the Karbules authors' \
    --output="$out" "${sources[@]}"
