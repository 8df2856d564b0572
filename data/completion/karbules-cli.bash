# bash completion for karbules-cli. It uses the helpers of the
# bash-completion package when they are loaded, and plain bash otherwise.

# Files for the word being completed, and folders to walk into; with an
# extension, only the files that end in it.
_karbules_cli_files() {
    if declare -F _filedir >/dev/null; then
        _filedir "$@"
        return
    fi
    compopt -o filenames 2>/dev/null
    if [[ -n ${1-} ]]; then
        _karbules_cli_reply -d -- "$cur"
        _karbules_cli_reply -f -X "!*.$1" -- "$cur"
    else
        _karbules_cli_reply -f -- "$cur"
    fi
}

# Appends what compgen gives for these arguments, one entry a line, so that
# no name is cut at blanks or taken for a pattern.
_karbules_cli_reply() {
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen "$@")
}

# Sets cur, prev, words and cword without the bash-completion package. Bash
# cuts "--settings=FILE" into "--settings", "=" and "FILE": the value is
# completed alone, with the option as prev.
_karbules_cli_plain_words() {
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
}

_karbules_cli() {
    # split is set by _init_completion -s.
    # shellcheck disable=SC2034
    local cur prev words cword split
    COMPREPLY=()
    if declare -F _init_completion >/dev/null; then
        _init_completion -s || return
    else
        _karbules_cli_plain_words
    fi

    local global='--settings --help -h --version'
    local flags='-s -l -n -c -e -f -o -a -m -i --short --long --length --source --equal
        --files --rot13 --all --match --ignore-case --raw --seed'

    # The command: the first word that is not a global option (nor the value
    # of --settings, whole or cut at "="). A flag of next comes first when
    # next is meant without its name.
    local i=1 command=
    while ((i < cword)); do
        case ${words[i]} in
            --settings)
                if [[ ${words[i + 1]-} == = ]]; then ((i += 3)); else ((i += 2)); fi
                continue
                ;;
            --settings=* | --help | -h | --version | --) ;;
            -*) command=next && break ;;
            *) command=${words[i]} && break ;;
        esac
        ((i++))
    done

    case $command,$prev in
        ,--settings)
            _karbules_cli_files ini
            return
            ;;
        next,--seed | next,-n | next,--length | next,-m | next,--match) return ;;
    esac

    case $command in
        '')
            if [[ $cur == -* ]]; then
                _karbules_cli_reply -W "$global $flags" -- "$cur"
            else
                _karbules_cli_reply -W 'index select add remove next reset list' -- "$cur"
            fi
            ;;
        next)
            if [[ $cur == -* ]]; then
                _karbules_cli_reply -W "$flags" -- "$cur"
            else
                _karbules_cli_files
            fi
            ;;
        index | add | remove) _karbules_cli_files ;;
        select) _karbules_cli_files ndx ;;
        reset) _karbules_cli_reply -W '--yes' -- "$cur" ;;
    esac
} &&
    complete -F _karbules_cli karbules-cli
