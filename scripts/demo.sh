#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the plugin and the command-line host, then shows the agent as a host sees it.
#
#   scripts/demo.sh            (build folder: build/, override with BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs" --target zettelbordde searchagent >/dev/null

"$build/host/searchagent" info "$build/plugin/libzettelbordde.so"
