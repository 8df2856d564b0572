#!/usr/bin/env bash
# The bash completion of karbules-cli for a table of command lines, run
# three ways: in plain bash (no bash-completion package), with stand-ins for
# the package's _init_completion and _filedir, and with the package itself
# when it is installed. Sourcing the script and completing print nothing.
#   completion_test.sh SCRIPT
set -u
script=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The files completed; what a completion prints goes beside, not among them.
mkdir -p "$work/files/sub"
cd "$work/files" || exit 1
touch a.ini b.ndx c.txt
failures=0

fail() {
    echo "FAIL ($mode): $*"
    failures=$((failures + 1))
}

# Sets COMP_* as bash does for LINE with the cursor at its end: words cut at
# blanks, and "=" (one of COMP_WORDBREAKS) a word of its own.
set_line() {
    COMP_LINE=$1
    COMP_POINT=${#1}
    read -ra COMP_WORDS <<<"${1//=/ = }"
    [[ $1 == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
}

# LINE and the completions expected for it, sorted, separated by blanks.
expect() {
    local line=$1 expected=$2 actual
    set_line "$line"
    # What an earlier completion left must not come back.
    COMPREPLY=(stale)
    _karbules_cli karbules-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
        2>"$work/stderr" >"$work/stdout"
    actual=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    actual=${actual% }
    [[ $actual == "$expected" ]] || fail "'$line': got '$actual', want '$expected'"
    [[ ! -s $work/stderr && ! -s $work/stdout ]] ||
        fail "'$line' printed: $(cat "$work/stdout" "$work/stderr")"
}

load() {
    local said
    # shellcheck source=data/completion/karbules-cli.bash
    said=$(source "$script" 2>&1)
    [[ -z $said ]] || fail "sourcing printed: $said"
    # shellcheck source=data/completion/karbules-cli.bash
    source "$script"
}

run_table() {
    local commands='add index list next remove reset select'
    expect 'karbules-cli ' "$commands"
    expect 'karbules-cli l' 'list'
    expect 'karbules-cli --se' '--seed --settings'
    expect 'karbules-cli --v' '--version'
    expect 'karbules-cli --settings ' 'a.ini sub'
    expect 'karbules-cli --settings=' 'a.ini sub'
    expect 'karbules-cli --settings=a' 'a.ini'
    expect 'karbules-cli --settings a.ini ' "$commands"
    expect 'karbules-cli --settings=a.ini r' 'remove reset'
    expect 'karbules-cli --settings=a.ini --ver' '--version'
    # After next's flags, or its name, --settings is no longer offered.
    expect 'karbules-cli -s --se' '--seed'
    expect 'karbules-cli --settings a.ini -c --se' '--seed'
    expect 'karbules-cli next --s' '--seed --short --source'
    expect 'karbules-cli next --r' '--raw --rot13'
    expect 'karbules-cli next -c --se' '--seed'
    expect 'karbules-cli next -m ' ''
    expect 'karbules-cli -n ' ''
    expect 'karbules-cli --seed ' ''
    expect 'karbules-cli next ' 'a.ini b.ndx c.txt sub'
    expect 'karbules-cli -e ' 'a.ini b.ndx c.txt sub'
    expect 'karbules-cli index c' 'c.txt'
    expect 'karbules-cli select ' 'b.ndx sub'
    expect 'karbules-cli add ' 'a.ini b.ndx c.txt sub'
    expect 'karbules-cli reset ' '--yes'
    expect 'karbules-cli list ' ''
}

mode=plain
unset -f _init_completion _filedir
load
run_table

mode=stand-ins
# As the package's: words whole at "=" (-n =), then "--opt=value" split
# into prev and cur (-s); _filedir gives folders and the files of an
# extension.
# shellcheck disable=SC2034 # they set the caller's variables
_init_completion() {
    words=() cword=-1
    local i
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        if [[ ${COMP_WORDS[i]} == = || ${COMP_WORDS[i - 1]-} == = ]] && ((i > 0)); then
            words[${#words[@]} - 1]+=${COMP_WORDS[i]}
        else
            words+=("${COMP_WORDS[i]}")
        fi
        ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
    done
    cur=${words[cword]}
    prev=${words[cword - 1]}
    if [[ $cur == --?*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
        split=true
    fi
}
_filedir() {
    local name
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
    while read -r name; do
        [[ -d $name ]] || COMPREPLY+=("$name")
    done < <(compgen -f ${1:+-X "!*.$1"} -- "$cur")
}
load
run_table

package=/usr/share/bash-completion/bash_completion
if [[ -r $package ]]; then
    mode=package
    unset -f _init_completion _filedir
    # The package is not written for "set -u".
    set +u
    # shellcheck source=/dev/null
    source "$package"
    load
    run_table
else
    echo "the bash-completion package is not installed: checked plain and with stand-ins"
fi

((failures == 0)) || exit 1
echo "completion test passed"
