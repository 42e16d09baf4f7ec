#!/usr/bin/env bash
# The bash completion of ventrix-cli, as bash-completion runs it: each row
# gives the words typed so far (the last one being completed) and the words
# the completion must offer, or must not.
# Usage: completion.sh COMPLETION_SCRIPT VENTRIX_CLI
set -uo pipefail
completion=$1 cli=$2
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -r "$bash_completion" ]; then
    echo "completion: FAIL: $bash_completion is missing: install bash-completion" \
        "(scripts/setup.sh does)" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/flights" && touch "$dir/flight.raw"
cd "$dir" || exit 1

# shellcheck disable=SC1091
source "$bash_completion"
# shellcheck disable=SC1090
source "$completion"

failures=0
complete_words() {  # the words typed, the last one being completed
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _ventrix_cli
    printf '%s\n' "${COMPREPLY[@]}"
}
row() {  # name, typed words ("|" separated), then +offered or -not offered
    local name=$1 typed=$2 offered
    shift 2
    local words=() rest=$typed
    while :; do  # an empty last field is the empty word being completed
        words+=("${rest%%|*}")
        [[ $rest == *"|"* ]] || break
        rest=${rest#*|}
    done
    offered=$(complete_words "${words[@]}")
    for want in "$@"; do
        if [[ $want == +* ]] && ! grep -qx -- "${want#+}" <<<"$offered"; then
            echo "completion: FAIL: $name: ${want#+} not offered; offered: $(echo $offered)"
            failures=$((failures + 1))
        elif [[ $want == -* ]] && grep -qx -- "${want#-}" <<<"$offered"; then
            echo "completion: FAIL: $name: ${want#-} offered"
            failures=$((failures + 1))
        fi
    done
}

row "commands" "" +download +convert +ports +--help +--version
row "command prefix" "do" +download -convert
row "download options" "download|--" +--output-dir +--raw +--until-end +--help -download
row "convert options" "convert|--" +--output-dir +--help -"--until-end"
row "port names" "download|" +COM1 +COM9 +COM16 -COM17 -COM0
row "port name prefix" "download|COM1" +COM1 +COM10 +COM16 -COM2
row "output directory" "download|COM1|--output-dir|" +flights -flight.raw
row "raw file" "download|COM1|--raw|fl" +flights +flight.raw
row "file to convert" "convert|" +flight.raw
row "nothing after the port" "download|COM1|" -COM1
row "ports options" "ports|--" +--check +--probe +--help
row "the port to check" "ports|--check|" +COM1 +COM16 -COM17 -flight.raw
row "book commands" "book|" +add +list +show +export +remove +report +check +serve +--book -download
row "book export options" "book|export|--" +--all +--format +--output-dir +--book -"--json"
row "book report options" "book|report|--" +--output +--book -"--format"
row "book serve options" "book|serve|--" +--port +--open +--book -"--format"
row "the report page" "book|report|--output|fl" +flight.raw +flights
row "export formats" "book|export|1|--format|" +kml +gpx +geojson +csv -flight.raw
row "the book file" "book|list|--book|fl" +flight.raw +flights
row "files to add" "book|add|" +flight.raw
row "download into the book" "download|--" +--book
row "what pilots write down" "book|" +edit +sites +site +gliders
row "book edit options" "book|edit|--" +--site +--glider +--notes +--airtime +--start +--json -"--format"
row "book site commands" "book|site|" +rename
row "book add glider" "book|add|--" +--glider +--book
row "backup and restore" "book|" +backup +restore
row "book stats options" "book|stats|--" +--by +--year +--from +--to +--site +--glider +--json
row "stats keys" "book|stats|--by|" +year +month +site +glider -default -flight.raw
exit $((failures > 0))
