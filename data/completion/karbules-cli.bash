# bash completion for karbules-cli

_karbules_cli() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        --settings)
            _filedir ini
            return
            ;;
        --seed | -n | --length | -m | --match)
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
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--settings --help --version -s -l -n -c -e -f -o -a -m -i --seed' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'index select add remove next reset list' -- "$cur"))
            fi
            ;;
        index) _filedir ;;
        select) _filedir ndx ;;
        add | remove) _filedir ;;
        next)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '-s -l -n -c -e -f -o -a -m -i --short --long --length --source --equal --files --rot13 --all --match --ignore-case --seed' -- "$cur"))
            else
                _filedir
            fi
            ;;
        reset) COMPREPLY=($(compgen -W '--yes' -- "$cur")) ;;
    esac
} &&
    complete -F _karbules_cli karbules-cli
