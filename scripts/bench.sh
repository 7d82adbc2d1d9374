#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds in release mode and runs the page-scan benchmark, then sums up the two goals:
# the cost per ad stays flat (within 20% from 250 to 25,000 ads) and the scan stays
# within 10 times the single-pass baseline.
#
#   scripts/bench.sh [google-benchmark options]
#
# Build folder: build-bench/ (override with BENCH_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/deps.sh libbenchmark-dev

build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZB_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target bench_pagescan >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
"$build/bench/bench_pagescan" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv "$@"

# The fastest repetition's seconds per ad, by benchmark and page size.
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
        printf "slowest against the baseline: %.1fx (goal: within 10x)\n", worst
        exit (flat > 1.2 || flat < 0.8 || worst > 10) ? 1 : 0
    }' "$csv"
