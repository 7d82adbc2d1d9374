#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Turns a capture of a search (searchagent search --save-pages FILE, or wget --warc-file)
# into a test of the agent's rules: tests/fixtures/NAME.warc.gz, the capture, and
# tests/fixtures/NAME.json, the records today's rules read from it, as searchagent search
# --raw --format json prints them (a person may read and edit them), less the ads' times
# (the search's clock makes those) and with the captured site's addresses. The CTest test
# "fixtures" searches every fixture's replay through the loaded plugin and compares the
# records with these, field by field. Builds what it needs into build/ (override with
# BUILD_DIR), as scripts/demo.sh does; an existing fixture of that name is replaced. The
# folder: tests/fixtures/ (override with FIXTURES_DIR).
#
#   scripts/fixture.sh FILE NAME
#
# NAME: letters, digits, - and _ (it names the two files).
set -euo pipefail
. "$(dirname "$0")/help.sh"
capture=${1:-}
name=${2:-}
if [ $# -ne 2 ]; then
    echo "fixture.sh: usage: scripts/fixture.sh FILE NAME (see scripts/fixture.sh --help)" >&2
    exit 2
fi
if [[ ! $name =~ ^[A-Za-z0-9_-]+$ ]]; then
    echo "fixture.sh: $name: a fixture's name has letters, digits, - and _ only" >&2
    exit 2
fi
if [ ! -f "$capture" ] || [ ! -r "$capture" ]; then
    echo "fixture.sh: $capture: no readable file" >&2
    exit 2
fi
capture=$(realpath "$capture")
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
scripts/deps.sh --demo python3 gzip

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs" --target zettelbordde searchagent local-marketplace >/dev/null

# The captured site's origin, and how many answers the capture holds: the search reads as
# many pages as were captured, and no more (the replay has no other).
read -r origin answers < <(python3 - "$capture" <<'PYTHON'
import gzip, sys
data = open(sys.argv[1], 'rb').read()
if data[:2] == b'\x1f\x8b':
    data = gzip.decompress(data)
origin, answers, at = None, 0, 0
while True:
    head_end = data.find(b'\r\n\r\n', at)
    if head_end < 0:
        break
    fields = {}
    for line in data[at:head_end].split(b'\r\n')[1:]:
        key, _, value = line.partition(b':')
        fields[key.strip().lower()] = value.strip()
    length = int(fields.get(b'content-length', b'0'))
    if fields.get(b'warc-type') == b'response':
        answers += 1
        if origin is None:
            uri = fields.get(b'warc-target-uri', b'').strip(b'<>').decode()
            scheme, _, rest = uri.partition('://')
            origin = scheme + '://' + rest.split('/')[0]
    at = head_end + 4 + length
    while data[at:at + 2] == b'\r\n':
        at += 2
print(origin or '-', answers)
PYTHON
)
if [ "$answers" = 0 ]; then
    echo "fixture.sh: $capture: no HTTP response in it; capture a search with searchagent search --save-pages FILE" >&2
    exit 1
fi

work=$(mktemp -d)
coproc REPLAY { exec "$build/testing/local-marketplace" --replay "$capture"; }
replay_pid=$REPLAY_PID
trap 'kill "$replay_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
if ! read -r -t 20 start_url <&"${REPLAY[0]}"; then
    echo "fixture.sh: the replay of $capture did not start" >&2
    exit 1
fi
status=0
"$build/host/searchagent" search "$start_url" --plugin "$build/plugin/libzettelbordde.so" \
    --ca-cert "$build/testing/certs/ca.pem" --pages "$answers" --raw --format json -q \
    >"$work/records.json" 2>"$work/err" || status=$?
# A search that the capture ends short (a failure, drift) is a fixture too: what it read.
if [ "$status" -gt 1 ]; then
    cat "$work/err" >&2
    exit 1
fi
python3 - "$work/records.json" "$start_url" "$origin" >"$work/$name.json" <<'PYTHON'
import json, sys
records, start, captured = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
scheme, _, rest = start.partition('://')
own = scheme + '://' + rest.split('/')[0]
def captured_form(value):
    return value.replace(own, captured) if isinstance(value, str) else value
out = [{key: captured_form(value) for key, value in record.items() if key not in ('startTime', 'endTime')}
       for record in records]
json.dump(out, sys.stdout, ensure_ascii=False, indent=2, sort_keys=True)
print()
PYTHON
fixtures=${FIXTURES_DIR:-tests/fixtures}
mkdir -p "$fixtures"
case $capture in
*.gz) cp "$capture" "$work/$name.warc.gz" ;;
*) gzip -c "$capture" >"$work/$name.warc.gz" ;;
esac
chmod 644 "$work/$name.warc.gz" "$work/$name.json"
mv "$work/$name.warc.gz" "$work/$name.json" "$fixtures/"
echo "fixture.sh: $fixtures/$name.warc.gz and $name.json: $(grep -c '"id"' "$fixtures/$name.json") records of $answers pages" >&2
