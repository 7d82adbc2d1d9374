#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Builds the examples against an installed agent, as a host developer builds them, and
# runs them against the local marketplace: the console host's search, and the desktop
# window's test offscreen (its screenshot lands in WORK/desktop/desktop-example.png).
#
#   tests/examples.sh PREFIX QT_MAJOR MARKETPLACE CA_FILE WORK
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 5 ] || { echo "usage: tests/examples.sh PREFIX QT_MAJOR MARKETPLACE CA_FILE WORK" >&2; exit 2; }
prefix=$(realpath "$1") major=$2 marketplace=$(realpath "$3") ca=$(realpath "$4") work=$5
rm -rf "$work"
mkdir -p "$work"

configure() {
    cmake -S "$1" -B "$2" -DQT_VERSION_MAJOR="$major" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON -DCMAKE_FIND_PACKAGE_NO_SYSTEM_PACKAGE_REGISTRY=ON "${@:3}" >/dev/null
    cmake --build "$2" >/dev/null
}
configure examples/console "$work/console"
configure examples/desktop "$work/desktop-example"
configure tests/desktopexample "$work/desktop" -DLOCAL_MARKETPLACE="$marketplace" -DCA_FILE="$ca"

coproc MARKETPLACE { exec "$marketplace" --pages 3; }
marketplace_pid=$MARKETPLACE_PID
trap 'kill "$marketplace_pid" 2>/dev/null || true' EXIT
read -r -t 20 url <&"${MARKETPLACE[0]}" || { echo "examples.sh: the local marketplace did not start" >&2; exit 1; }
# Not inside $( ) with pipefail: a failing example would end the script without a word.
"$work/console/zettelbord-console" "$url" 2 "$ca" >"$work/console.out" 2>"$work/console.err" || {
    echo "examples.sh: the Qt $major console example failed: $(cat "$work/console.err")" >&2
    exit 1
}
ads=$(wc -l <"$work/console.out")
if [ "$ads" -ne 50 ]; then
    echo "examples.sh: the Qt $major console example printed $ads ads of 50; it said: $(cat "$work/console.err")" >&2
    exit 1
fi
if "$work/console/zettelbord-console" "$url" 1 >/dev/null 2>&1; then
    echo "examples.sh: the Qt $major console example trusted the marketplace without its CA" >&2
    exit 1
fi
echo "examples.sh: Qt $major console example: $ads ads"

QT_QPA_PLATFORM=offscreen "$work/desktop/tst_desktopexample" -silent
echo "examples.sh: Qt $major desktop example: $work/desktop/desktop-example.png"
