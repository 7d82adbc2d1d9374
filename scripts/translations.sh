#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Brings the catalogues of translations (*.ts) up to date with the sources: lupdate adds
# each new English text, unfinished, for a translator to fill in with Qt Linguist or an
# editor, and drops the texts no source has any more. With --check it changes nothing and
# fails (exit 1) on every text without a finished translation, every translation that no
# source uses, and every translation that leaves out or adds a %1 of its English text.
#
#   scripts/translations.sh [--check] [--lupdate PROGRAM]
#
# A new language: copy each German catalogue to NAME_LANG.ts (zettelbord_fr.ts, say), set
# its language="fr", name it where its CMakeLists.txt names the German one, run this script
# and translate what it marks unfinished.
set -euo pipefail
. "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."

check=
lupdate=
while [ $# -gt 0 ]; do
    case "$1" in
    --check) check=1 ;;
    --lupdate) lupdate=$2; shift ;;
    *) echo "translations.sh: unknown argument $1 (see scripts/translations.sh --help)" >&2; exit 2 ;;
    esac
    shift
done
if [ -z "$lupdate" ]; then
    for candidate in /usr/lib/qt5/bin/lupdate /usr/lib/qt6/bin/lupdate; do
        [ -x "$candidate" ] && lupdate=$candidate && break
    done
fi
if [ -z "$lupdate" ] || [ ! -x "$lupdate" ]; then
    echo "translations.sh: no lupdate; install qttools5-dev-tools (or qt6-l10n-tools), or give --lupdate PROGRAM" >&2
    exit 2
fi

# The catalogues of each language (NAME_LANG.ts) and the folders whose sources they translate.
catalogues=(
    "translations/zettelbord:net scrape plugin translations"
    "translations/searchagent:host"
    "examples/desktop/zettelbord-desktop:examples/desktop"
)

status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "${catalogues[@]}"; do
    read -r -a folders <<<"${entry#*:}"
    for catalogue in "${entry%%:*}"_*.ts; do
        if [ -n "$check" ]; then
            # lupdate on a copy marks what has changed since the catalogue was last brought up to date.
            copy="$work/$(basename "$catalogue")"
            cp "$catalogue" "$copy"
            "$lupdate" -silent -locations none -extensions cpp,h "${folders[@]}" -ts "$copy"
            python3 scripts/check-catalogue.py --name "$catalogue" "$copy" || status=1
        else
            "$lupdate" -locations none -no-obsolete -extensions cpp,h "${folders[@]}" -ts "$catalogue"
        fi
    done
done
if [ -n "$check" ] && [ "$status" -ne 0 ]; then
    echo "translations.sh: run scripts/translations.sh, then translate what it marks unfinished" >&2
fi
exit "$status"
