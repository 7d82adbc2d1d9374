#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# The main job: builds the plugin, the command-line host and the local marketplace, starts
# the marketplace on a free port, searches three result pages through the plugin (loaded
# as the Inseratix host loads it) and prints the ads found. Stops the marketplace after.
#
#   scripts/demo.sh [--format table|json|csv]
#   scripts/demo.sh --watch
#
# With --watch, a watch over time instead: a marketplace whose ads change between runs,
# two saved searches, a first run that remembers, a run with news, a site that fails three
# runs in a row (one alert) and heals (one more). Its files go to a temporary folder.
#
# Build folder: build/ (override with BUILD_DIR).
set -euo pipefail
. "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/deps.sh --demo

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs" --target zettelbordde searchagent local-marketplace >/dev/null

if [ "${1:-}" = "--watch" ]; then
    exec bash scripts/demo-watch.sh "$build"
fi

coproc MARKETPLACE { exec "$build/testing/local-marketplace" --pages 5 --ads 25; }
marketplace_pid=$MARKETPLACE_PID
trap 'kill "$marketplace_pid" 2>/dev/null || true' EXIT
if ! read -r -t 20 start_url <&"${MARKETPLACE[0]}"; then
    echo "demo.sh: the local marketplace did not start" >&2
    exit 1
fi

echo "Local marketplace: $start_url" >&2
"$build/host/searchagent" info "$build/plugin/libzettelbordde.so" 2>/dev/null | sed -n '5,7p' >&2
echo >&2
"$build/host/searchagent" search "$build/plugin/libzettelbordde.so" "$start_url" --pages 3 \
    --ca-cert "$build/testing/certs/ca.pem" "$@"
