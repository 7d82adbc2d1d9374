#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Builds in release mode, runs the benchmarks and sums up their goals:
#   - the page scan costs at most 2 times the single-pass baseline per ad at every size,
#     and its cost per ad stays flat (25,000 ads within 20% of 250 ads);
#   - a whole search through the loaded plugin, of one page of 20,000 ads that the local
#     marketplace sends at 50 MB/s, takes at most 1.05 times curl's download of it;
#   - the search of a page of about 50 MB peaks at most 1.5 times the page above the
#     memory it started with;
#   - searchagent watch, with a state of 100,000 ads and a run of 1,000 new records, spends
#     under 5 % of its time on the state: its time against searchagent search of the same
#     page with the same output.
# and prints, as measures without a goal: the same 50 MB page at full loopback speed
# against curl, with the share of decoding and of record building in the search; and the
# first page of a process (from before the plugin is loaded) against curl's transfer, each
# a process of its own, as a cron job's every run is.
# Exits non-zero when a goal is missed.
#
#   scripts/bench.sh [google-benchmark options for the page scan]
#
# Build folder: build-bench/ (override with BENCH_BUILD_DIR). RUNS sets how many times the
# searches and curl's downloads run (default 7); each takes its best.
set -euo pipefail
. "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
runs=${RUNS:-7}

scripts/deps.sh libbenchmark-dev curl bc

build=$(realpath -m "${BENCH_BUILD_DIR:-build-bench}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZB_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target bench_pagescan bench_search bench_pagework bench_watchstate local-marketplace \
    zettelbordde searchagent >/dev/null

csv=$(mktemp)
marketplace_pid=
trap 'rm -f "$csv"; [ -z "$marketplace_pid" ] || kill "$marketplace_pid" 2>/dev/null || true' EXIT
"$build/bench/bench_pagescan" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv "$@"

# The fastest repetition's seconds per ad, by benchmark and page size.
scan_ok=0
awk -F, '
    /_min"?,/ {
        name = $1; gsub(/"/, "", name); sub(/_min$/, "", name)
        split(name, part, "/"); perAd[part[1], part[2]] = $NF
        # page_bytes comes just before per_ad; real_time is in microseconds.
        rate[part[1], part[2]] = $(NF - 1) / $3
    }
    END {
        printf "\nSummary (fastest of the repetitions)\n"
        printf "%8s  %12s  %16s  %10s  %14s\n", "ads", "scan ns/ad", "baseline ns/ad", "ratio", "scan MB/s"
        n = split("25 250 2500 25000", sizes, " ")
        for (i = 1; i <= n; ++i) {
            s = sizes[i]; scan = perAd["PageScan", s] * 1e9; base = perAd["SinglePassBaseline", s] * 1e9
            printf "%8s  %12.0f  %16.0f  %9.1fx  %14.0f\n", s, scan, base, scan / base, rate["PageScan", s]
            if (scan / base > worst) worst = scan / base
        }
        flat = perAd["PageScan", 25000] / perAd["PageScan", 250]
        printf "\ncost per ad, 25,000 against 250 ads: %+.0f%% (goal: within 20%%)\n", (flat - 1) * 100
        printf "slowest against the baseline: %.2fx (goal: at most 2x)\n", worst
        exit (flat > 1.2 || flat < 0.8 || worst > 2) ? 1 : 0
    }' "$csv" || scan_ok=1

ca="$build/testing/certs/ca.pem"
plugin="$build/plugin/libzettelbordde.so"

# Starts the local marketplace with the given options; sets url and marketplace_pid.
start_marketplace() {
    coproc MARKETPLACE { exec "$build/testing/local-marketplace" --pages 1 "$@"; }
    marketplace_pid=$MARKETPLACE_PID
    if ! read -r -t 20 url <&"${MARKETPLACE[0]}"; then
        echo "bench.sh: the local marketplace did not start" >&2
        exit 1
    fi
}

stop_marketplace() {
    kill "$marketplace_pid" 2>/dev/null || true
    wait "$marketplace_pid" 2>/dev/null || true
    marketplace_pid=
}

# The value of key in bench_search's key=value output.
value() { sed -n "s/^$1=//p"; }

# The best of RUNS curl downloads of url, each a process of its own, in seconds.
curl_best() {
    for _ in $(seq "$runs"); do
        curl -sS -o /dev/null --cacert "$ca" -w '%{time_total}\n' "$url"
    done | sort -g | head -1
}

start_marketplace --ads 20000 --rate 50
paced_curl=$(curl_best)
page_bytes=$(curl -sS -o /dev/null --cacert "$ca" -w '%{size_download}' "$url")
search=$("$build/bench/bench_search" "$plugin" "$url" --ca-cert "$ca" --runs "$runs" 2>/dev/null)
stop_marketplace
search_best=$(value search_seconds_best <<<"$search")

start_marketplace --ads 55000
page_file=$(mktemp)
trap 'rm -f "$csv" "$page_file"; [ -z "$marketplace_pid" ] || kill "$marketplace_pid" 2>/dev/null || true' EXIT
large_bytes=$(curl -sS -o "$page_file" --cacert "$ca" -w '%{size_download}' "$url")
large_curl=$(curl_best)
large=$("$build/bench/bench_search" "$plugin" "$url" --ca-cert "$ca" --runs "$runs" 2>/dev/null)
stop_marketplace
peak=$(value peak_bytes_above_start <<<"$large")
large_search=$(value search_seconds_best <<<"$large")
work=$("$build/bench/bench_pagework" "$page_file" "text/html; charset=utf-8" --runs "$runs")
decoding=$(value decoding_seconds <<<"$work")
records=$(value records_seconds <<<"$work")

# The first page of a process: a small page, each search a process of its own.
start_marketplace --ads 25
small_curl=$(curl_best)
first_page=$(for _ in $(seq "$runs"); do
    "$build/bench/bench_search" "$plugin" "$url" --ca-cert "$ca" --runs 1 2>/dev/null | value first_page_seconds
done | sort -g | head -1)
later_page=$("$build/bench/bench_search" "$plugin" "$url" --ca-cert "$ca" --runs "$runs" 2>/dev/null |
    value search_seconds_best)
stop_marketplace

# watch against search: the same page of 1,000 ads, the same JSON Lines out; watch starts
# each run from a copy of a state of 100,000 other ads, so that all 1,000 are new.
start_marketplace --ads 1000
state_dir=$(mktemp -d)
trap 'rm -rf "$csv" "$page_file" "$state_dir"; [ -z "$marketplace_pid" ] || kill "$marketplace_pid" 2>/dev/null || true' EXIT
"$build/bench/bench_watchstate" "$state_dir/template.sqlite" 100000 "$url"
seconds() { local start end; start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N); echo "($end - $start) / 1000000000" | bc -l; }
search_run_best=$(for _ in $(seq "$runs"); do
    seconds "$build/host/searchagent" search "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q
done | sort -g | head -1)
watch_run_best=$(for _ in $(seq "$runs"); do
    cp "$state_dir/template.sqlite" "$state_dir/state.sqlite"
    seconds "$build/host/searchagent" watch "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q \
        --state "$state_dir/state.sqlite"
done | sort -g | head -1)
watched=$("$build/host/searchagent" watch "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q \
    --state "$state_dir/template.sqlite" | wc -l)
stop_marketplace

awk -v search="$search_best" -v curl="$paced_curl" -v bytes="$page_bytes" \
    -v peak="$peak" -v large="$large_bytes" -v scan="$scan_ok" \
    -v largeSearch="$large_search" -v largeCurl="$large_curl" -v decoding="$decoding" -v records="$records" \
    -v firstPage="$first_page" -v laterPage="$later_page" -v smallCurl="$small_curl" \
    -v searchRun="$search_run_best" -v watchRun="$watch_run_best" -v watched="$watched" '
    BEGIN {
        printf "\nWhole search of one page of 20,000 ads (%.1f MB) sent at 50 MB/s, best of the runs\n", bytes / 1e6
        printf "  search through the loaded plugin: %.3f s\n  curl --cacert:                    %.3f s\n", search, curl
        printf "  ratio: %.3fx (goal: at most 1.05x)\n", search / curl
        printf "\nPeak memory of the search of one page of %.1f MB: %.0f MB above the start, %.2fx the page (goal: at most 1.5x)\n",
               large / 1e6, peak / 1e6, peak / large
        printf "\nThe same page at full loopback speed (the processor is the limit), best of the runs\n"
        printf "  search through the loaded plugin: %.3f s\n  curl --cacert:                    %.3f s\n", largeSearch, largeCurl
        printf "  ratio: %.2fx; decoding %.0f%% and record building %.0f%% of the search'"'"'s time\n",
               largeSearch / largeCurl, decoding / largeSearch * 100, records / largeSearch * 100
        printf "\nThe first page of a process (25 ads), from before the plugin is loaded, best of the runs\n"
        printf "  first search:                     %.4f s\n  a later search, same process:     %.4f s\n", firstPage, laterPage
        printf "  curl --cacert, a process each:    %.4f s\n", smallCurl
        printf "  ratio: first %.2fx, later %.2fx\n", firstPage / smallCurl, laterPage / smallCurl
        share = (watchRun - searchRun) / watchRun
        printf "\nsearchagent watch of 1,000 new ads against a state of 100,000, best of the runs\n"
        printf "  searchagent search, same page:  %.3f s\n  searchagent watch:              %.3f s (%d records)\n",
               searchRun, watchRun, watched
        printf "  the state'"'"'s share of the run: %.1f%% (goal: under 5%%)\n", share * 100
        exit (scan != 0 || search / curl > 1.05 || peak <= 0 || peak / large > 1.5 || watched != 1000 || share >= 0.05) ? 1 : 0
    }'
