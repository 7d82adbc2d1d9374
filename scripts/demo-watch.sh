#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# The watch over time that scripts/demo.sh --watch shows, with the programs built in the
# folder given: each step says what it shows, then runs it as a user would.
#
#   scripts/demo-watch.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: scripts/demo-watch.sh BUILD_DIR}

home=$(mktemp -d)
coproc MARKETPLACE { exec "$build/testing/local-marketplace" --changing --pages 2 --ads 10; }
marketplace_pid=$MARKETPLACE_PID
trap 'kill "$marketplace_pid" 2>/dev/null || true; rm -rf "$home"' EXIT
if ! read -r -t 20 bikes <&"${MARKETPLACE[0]}" || ! read -r -t 5 sofas <&"${MARKETPLACE[0]}"; then
    echo "demo.sh: the local marketplace did not start" >&2
    exit 1
fi
site=${bikes%/s/*}
export XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state
searchagent=$build/host/searchagent
ca=$build/testing/certs/ca.pem

step() { printf '\n\033[1m== %s\033[0m\n' "$*" >&2; }
show() { printf '$ %s\n' "$*" >&2; "$@" || echo "(exit status $?)" >&2; }
watch() { show "$searchagent" watch --ca-cert "$ca" "$@"; }

step "Two saved searches, the bikes with a filter"
show "$searchagent" watch add "$bikes" --name Fahrräder --pages 2 --max-price 300 --exclude defekt
show "$searchagent" watch add "$sofas" --name Sofas --pages 2
show "$searchagent" watch list
step "The first run remembers the ads and reports none"
watch
step "A day later: new ads and a cheaper one"
watch
step "The sofa site goes down: each run tries again, the third failing run alerts once"
curl -skf "$site/control/fail?search=sofa" >/dev/null
for run in 1 2 3 4; do watch -q; done
show "$searchagent" watch --status
step "It is back: one more word, then news as before"
curl -skf "$site/control/heal?search=sofa" >/dev/null
watch -q
