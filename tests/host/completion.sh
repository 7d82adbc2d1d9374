#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Sources searchagent's bash completion as bash-completion does and asks it what it
# offers for a few command lines.
#
#   tests/completion.sh COMPLETION_FILE PROGRAM_NAME
set -euo pipefail
file=$1 name=$2
# shellcheck source=/dev/null
source "$file"
function=_${name//-/_}
complete -p "$name" | grep -q -- "-F $function" || { echo "completion.sh: $file does not complete $name" >&2; exit 1; }
failed=0
offers() {
    local line=$1 expected=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function"
    local got=" ${COMPREPLY[*]} "
    for word in $expected; do
        if [[ $word == !* ]]; then
            [[ $got != *" ${word#!} "* ]] || { echo "completion.sh: '$line' offers ${word#!}:$got" >&2; failed=1; }
        else
            [[ $got == *" $word "* ]] || { echo "completion.sh: '$line' does not offer $word:$got" >&2; failed=1; }
        fi
    done
}
offers "$name wa" "watch !search"
offers "$name " "info search check watch help"
offers "$name watch --st" "--state --status !--min-records"
offers "$name check --" "--min-records --max-time !--state !--raw"
offers "$name search URL --format j" "json jsonl !csv"
offers "$name help s" "search !watch"
offers "$name watch a" "add !--name"
offers "$name watch add URL --" "--name --keyword --unpriced !--notify"
offers "$name watch add URL --unpriced " "keep drop"
offers "$name watch remove --" "--state !--name"
# The saved searches' names after watch remove and edit, from the default file or the one
# --searches names; each one word for the shell.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/searchagent"
printf '%s\n' '# https://x.test/ name=Commented' 'https://a.test/s name=Räder max-price=200' \
    'https://b.test/s name="Alte Sofas" keyword=x' 'https://c.test/s pages=2' >"$config/searchagent/searches"
printf '%s\n' 'https://d.test/s name=Elsewhere' >"$config/other"
export XDG_CONFIG_HOME=$config
offers "$name watch remove " 'Räder Alte\ Sofas !Commented !Elsewhere'
offers "$name watch edit Al" 'Alte\ Sofas !Räder'
offers "$name watch remove --searches $config/other " 'Elsewhere !Räder'
exit $failed
