#!/usr/bin/env bash
# Writes the COMMANDS section of ventrix-cli(1) for help2man's --include: the
# --help text of each command that "ventrix-cli --help" lists, set in roff, so
# the manual says what the program says.
#   man/cli-commands.sh VENTRIX_CLI OUTPUT
set -euo pipefail
cli=$1 out=$2
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
[ -n "$commands" ] || { echo "cli-commands.sh: no commands in $cli --help" >&2; exit 1; }

# Option lines ("  --name VALUE  text") become tagged paragraphs, their
# indented continuations join them, blank lines end a paragraph.
to_roff() {
    awk '
    function esc(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); sub(/^[.\047]/, "\\&&", s); return s }
    /^$/ { print ".PP"; next }
    /^Usage: / { print esc($0); print ".br"; next }
    /^  -/ {
        line = substr($0, 3)
        split(line, part, /  +/)
        term = part[1]; text = substr(line, length(term) + 1); sub(/^ +/, "", text)
        name = term; value = ""
        if (match(term, / [A-Z]+$/)) { name = substr(term, 1, RSTART - 1); value = substr(term, RSTART + 1) }
        print ".TP"
        print "\\fB" esc(name) "\\fR" (value != "" ? " \\fI" value "\\fR" : "")
        print esc(text)
        next
    }
    { sub(/^ +/, ""); print esc($0) }
    '
}

# A command with commands of its own ("book") lists them as its help lists
# the tool's; each gets a subsection too.
subcommands() {
    "$cli" "$1" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

{
    echo "[COMMANDS]"
    for command in $commands; do
        echo ".SS $command"
        "$cli" "$command" --help | to_roff
        for sub in $(subcommands "$command"); do
            echo ".SS $command $sub"
            "$cli" "$command" "$sub" --help | to_roff
        done
    done
} >"$out"
