# bash completion for ventrix-cli: its commands, their options and the
# options' values, and the port names COM1 to COMn. All of it is read from
# ventrix-cli's own --help texts, so the completion follows the program.

# The --help text of ventrix-cli, or of one of its commands.
_ventrix_cli_help() {
    "${COMP_WORDS[0]}" "$@" --help 2>/dev/null
}

_ventrix_cli() {
    local cur prev words cword
    _init_completion || return

    # A command whose help lists commands of its own ("book add") takes
    # one of them next.
    local command="" operands=0 i help
    help=$(_ventrix_cli_help)
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*) ;;
            *)
                if ((operands == 0)) && _ventrix_cli_commands "$help" | grep -qx -- "${words[i]}"; then
                    command="${command:+$command }${words[i]}"
                    help=$(_ventrix_cli_help $command)
                else
                    ((operands++))
                fi
                ;;
        esac
    done

    local commands
    commands=$(_ventrix_cli_commands "$help")
    if [[ -z $command || ( -n $commands && $operands -eq 0 && $cur != -* ) ]]; then
        COMPREPLY=($(compgen -W "$commands $(_ventrix_cli_options "$help")" -- "$cur"))
        return
    fi

    # An option's value, named in the help as in "--output-dir DIR".
    if [[ $prev == --* ]]; then
        local value
        value=$(sed -n "s/^  \(.*, \)\{0,1\}$prev \([A-Z][A-Z]*\) .*/\2/p" <<<"$help" | head -1)
        case $value in
            "") ;;
            DIR) _filedir -d; return ;;
            PORT) _ventrix_cli_ports "$help"; return ;;
            FORMAT | KEY)
                # The choices the help lists: "--format FORMAT   kml, gpx, geojson, csv or igc",
                # "--by KEY   year (the default), month, site or glider".
                local choices
                choices=$(sed -n "s/^  $prev $value  *//p" <<<"$help" | sed 's/([^)]*)//g' |
                    tr -cs 'a-z' ' ' | sed 's/ or / /')
                COMPREPLY=($(compgen -W "$choices" -- "$cur"))
                return
                ;;
            *) _filedir; return ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_ventrix_cli_options "$help")" -- "$cur"))
        return
    fi
    ((operands == 0)) || return

    # The operand the usage line names: "Usage: ventrix-cli download PORT ...".
    case $(sed -n "s/^Usage: [^ ]* $command \([A-Z][A-Z]*\).*/\1/p" <<<"$help") in
        PORT) _ventrix_cli_ports "$help" ;;
        FILE) _filedir ;;
    esac
}

# The port names COM1 to the last the --help text names ("COM1 to COM16"),
# and device paths.
_ventrix_cli_ports() {
    local last
    last=$(sed -n 's/.*COM1 to COM\([0-9][0-9]*\).*/\1/p' <<<"$1" | head -1)
    COMPREPLY=($(compgen -W "$(printf 'COM%d ' $(seq 1 "${last:-1}"))" -- "$cur"))
    [[ $cur == /* ]] && _filedir
}

# The commands an --help text lists under "Commands:".
_ventrix_cli_commands() {
    sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$1"
}

# The options an --help text lists: the lines that begin with two spaces and
# a dash name one or more ("-h, --help"), then their value, then the text.
_ventrix_cli_options() {
    awk '/^  -/ {
        sub(/^  /, ""); sub(/  .*/, "")
        n = split($0, word, /[, ]+/)
        for (i = 1; i <= n; i++) if (word[i] ~ /^-/) { sub(/\[=.*/, "", word[i]); print word[i] }
    }' <<<"$1"
}

complete -F _ventrix_cli ventrix-cli
