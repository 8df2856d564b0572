#!/usr/bin/env bash
# The message catalogues are finished: the template matches the sources,
# and every shipped language translates every message of it, with nothing
# fuzzy, nothing untranslated and nothing obsolete, and msgfmt --check is
# clean. Argument: the source folder.
set -u
root=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/translations.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# The template, made again from the sources; its date alone may differ.
"$root/po/make-pot.sh" "$work/fresh.pot" 2>"$work/xgettext.err" || fail "xgettext failed"
if [ -s "$work/xgettext.err" ]; then
    fail "xgettext warns:"
    cat "$work/xgettext.err"
fi
strip_date() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! diff -u <(strip_date "$root/po/karbules.pot") <(strip_date "$work/fresh.pot") >"$work/pot.diff"; then
    fail "po/karbules.pot is out of date with the sources (build the target karbules_pot):"
    cat "$work/pot.diff"
fi

for po in "$root"/po/*.po; do
    lang=$(basename "$po" .po)
    if ! msgfmt --check --statistics -o /dev/null "$po" 2>"$work/$lang.stats"; then
        fail "$lang: msgfmt --check fails"
    fi
    # "N translated messages." and nothing else: no fuzzy, no untranslated,
    # no warning.
    if ! grep -qx '[0-9]* translated messages\.' "$work/$lang.stats" ||
        [ "$(wc -l <"$work/$lang.stats")" -ne 1 ]; then
        fail "$lang: not clean:"
        cat "$work/$lang.stats"
    fi
    # Against the template: what it holds that the language lacks, and what
    # the language holds that it no longer does.
    msgmerge --quiet --no-fuzzy-matching -o "$work/$lang.merged" "$po" "$root/po/karbules.pot"
    for kind in untranslated only-fuzzy only-obsolete; do
        msgattrib --$kind --no-wrap "$work/$lang.merged" >"$work/$lang.$kind"
        if [ -s "$work/$lang.$kind" ]; then
            fail "$lang: $kind entries:"
            grep '^#~ msgid\|^msgid' "$work/$lang.$kind" | grep -v '^msgid ""$'
        fi
    done
done
[ "$failed" -eq 0 ] && echo "translations complete: $(ls "$root"/po/*.po | wc -l) languages"
exit "$failed"
