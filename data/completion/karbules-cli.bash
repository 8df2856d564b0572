# bash completion for karbules-cli

_karbules_cli() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        --settings)
            _filedir ini
            return
            ;;
        --seed)
            return
            ;;
    esac

    # The command is the first word that is neither an option nor the
    # argument of --settings.
    local i command=
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --settings) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    case $command in
        '')
            COMPREPLY=($(compgen -W 'index select next reset list --settings --help --version' -- "$cur"))
            ;;
        index) _filedir ;;
        select) _filedir ndx ;;
        next) COMPREPLY=($(compgen -W '--seed' -- "$cur")) ;;
        reset) COMPREPLY=($(compgen -W '--yes' -- "$cur")) ;;
    esac
} &&
    complete -F _karbules_cli karbules-cli
