#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Builds in release mode, runs the benchmarks against the local marketplace, Qt's network
# module alone and curl side by side, and prints each goal beside its figure. Like is held
# to like: a search in one process to Qt's own download of the same pages in the same
# process (bench/bench_networkfloor; a search through Qt does that and more), a whole
# process to curl's whole process writing to /dev/null as searchagent's output goes there.
#   - the page scan costs at most 2 times the single-pass baseline per ad at every size,
#     and its cost per ad stays flat (25,000 ads within 20% of 250 ads);
#   - a search in one process adds at most a set share to what Qt alone takes for the same
#     pages: 20 pages of 25 ads with connections closed and kept open, 20 pages of 1,000
#     ads unpaced and at 50 MB/s, one page of 1,000 ads, and the largest page the limits
#     allow (1,000 ads of 10,000-character descriptions, 11 MB); curl's figure stands
#     beside each for the record;
#   - the first search of a process (20 pages of 1,000 ads) at most 1.08 times the best of
#     the later ones: every searchagent process pays it;
#   - searchagent search of those 20,000 ads to JSON Lines, the whole process, at most 2
#     times curl's whole process downloading them;
#   - one page of 25 ads with --ca-cert, the whole process, at most 1.6 times curl --cacert;
#   - searchagent watch of a page of 1,000 new ads, over a state of 100,000, spends at
#     most 5% of its run on the state (its time against searchagent search of the page);
#   - that state's part over 1,000,000 ads (20 searches of 50,000) at most 1.5 times its
#     part over 100,000 (2 of 50,000), and the state at most 100 bytes a remembered ad;
#   - the search of the 20 pages of 1,000 ads peaks at most 1.5 times their bytes above the
#     memory it started with (the records are what it keeps);
#   - the whole search of the 20,000 ads at least 50 times as fast as a parsel spider
#     (bench/parsel_spider.py) over the same pages plus curl's download of them to files.
# Each figure is the median of RUNS rounds (default 9), ours, curl's and Qt's taken in turn
# in each round. Exits 0 when every goal is met, 1 when one is missed.
#
#   scripts/bench.sh [--short] [google-benchmark options for the page scan]
#
# --short runs every measure once and prints the figures without holding them to their
# goals: what scripts/test.sh runs, so that a build break or a page the agent refuses shows
# at once. BENCH_QT=6 measures the build against Qt 6 (default 5). Build folder:
# build-bench/, build-bench-qt6/ for Qt 6 (override with BENCH_BUILD_DIR).
set -euo pipefail
# Its figures are read back by bc, sort and awk, which take a point for the decimal mark;
# bash's clock and printf write a comma in a German locale. LC_ALL would override
# LC_NUMERIC, so the locale it names becomes LANG's.
if [ -n "${LC_ALL:-}" ]; then
    export LANG=$LC_ALL
    unset LC_ALL
fi
export LC_NUMERIC=C
. "$(dirname "$0")/help.sh"
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
short=0
if [ "${1:-}" = "--short" ]; then
    short=1
    shift
fi
runs=${RUNS:-9}
[ "$short" = 0 ] || runs=1

qt=${BENCH_QT:-5}
case "$qt" in
5) suffix= ;;
6) suffix=-qt6 ;;
*)
    echo "bench.sh: BENCH_QT is '$qt'; it must be 5 or 6" >&2
    exit 2
    ;;
esac

scripts/deps.sh libbenchmark-dev curl bc python3-parsel

build=$(realpath -m "${BENCH_BUILD_DIR:-build-bench$suffix}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZB_BUILD_BENCHMARKS=ON -DQT_VERSION_MAJOR="$qt" >/dev/null
cmake --build "$build" --parallel "$jobs" --target bench_pagescan bench_search bench_networkfloor bench_pagework bench_watchstate \
    local-marketplace zettelbordde searchagent >/dev/null

work=$(mktemp -d)
marketplace_pid=
trap 'rm -rf "$work"; [ -z "$marketplace_pid" ] || kill "$marketplace_pid" 2>/dev/null || true' EXIT
ca="$build/testing/certs/ca.pem"
plugin="$build/plugin/libzettelbordde.so"
searchagent="$build/host/searchagent$suffix"
# Debian's Python, which python3-parsel is installed for, whatever python3 the PATH finds.
python=/usr/bin/python3
figures="$work/figures"
: >"$figures"

# --- The page scan (Google Benchmark) ---------------------------------------------------
scan_options=(--benchmark_repetitions=9 --benchmark_report_aggregates_only=true)
[ "$short" = 0 ] || scan_options=(--benchmark_repetitions=1 --benchmark_min_time=0.01)
"$build/bench/bench_pagescan" "${scan_options[@]}" --benchmark_out="$work/scan.csv" \
    --benchmark_out_format=csv "$@" >/dev/null
# The fastest repetition's seconds per ad, by benchmark and page size: "name ratio flat".
awk -F, -v short="$short" '
    /^"(PageScan|SinglePassBaseline)\/[0-9]+(_min)?"?,/ {
        name = $1; gsub(/"/, "", name)
        if (!short && name !~ /_min$/) next
        sub(/_min$/, "", name)
        split(name, part, "/"); perAd[part[1], part[2]] = $NF
    }
    END {
        n = split("25 250 2500 25000", sizes, " ")
        for (i = 1; i <= n; ++i) {
            s = sizes[i]; ratio = perAd["PageScan", s] / perAd["SinglePassBaseline", s]
            if (ratio > worst) worst = ratio
        }
        printf "scan_worst %.3f\nscan_flat %.3f\n", worst, perAd["PageScan", 25000] / perAd["PageScan", 250]
    }' "$work/scan.csv" >>"$figures"

# --- Helpers ---------------------------------------------------------------------------

# Starts the local marketplace with the given options; sets url and marketplace_pid.
start_marketplace() {
    coproc MARKETPLACE { exec "$build/testing/local-marketplace" --no-pictures "$@"; }
    marketplace_pid=$MARKETPLACE_PID
    if ! read -r -t 30 url <&"${MARKETPLACE[0]}"; then
        echo "bench.sh: the local marketplace did not start" >&2
        exit 1
    fi
}

stop_marketplace() {
    kill "$marketplace_pid" 2>/dev/null || true
    wait "$marketplace_pid" 2>/dev/null || true
    marketplace_pid=
}

# curl's arguments for the first N pages of the search at url, each saved to
# $work/page-K.html (or thrown away when the second argument is "discard"; only the
# addresses when it is "addresses").
curl_pages() {
    local n=$1 base=${url%/s/fahrrad/k0} k target
    for k in $(seq 1 "$n"); do
        target=$url
        [ "$k" = 1 ] || target="$base/s/seite:$k/fahrrad/k0?p=$k&sort=neu"
        if [ "${2:-}" = addresses ]; then
            printf '%s\n' "$target"
        elif [ "${2:-}" = discard ]; then
            printf '%s\n' "$target" -o /dev/null
        else
            printf '%s\n' "$target" -o "$work/page-$k.html"
        fi
    done
}

# The wall time of a command, its output thrown away: bash's own clock (to the
# microsecond), read without starting a process, so that neither side of a comparison
# carries the start of a clock program.
wall() {
    local start end
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo "$end - $start" | bc -l
}
# The median of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The value of key in bench_search's key=value output.
value() { sed -n "s/^$1=//p"; }

# curl's transfers of the first N pages in one process: the sum of their times, which
# leaves out the process's own start as the in-process search does.
curl_transfers() {
    local args
    mapfile -t args < <(curl_pages "$1" discard)
    curl -sS --cacert "$ca" -w '%{time_total}\n' "${args[@]}" | awk '{ s += $1 } END { printf "%.6f\n", s }'
}
# The in-process search of N pages, three in one process: the best of the later two, then
# the first (which also loads the plugin and TLS).
ours_in_process() {
    local out ads
    if ! out=$("$build/bench/bench_search" "$plugin" "$url" --ca-cert "$ca" --runs 3 --pages "$1" 2>"$work/search.err"); then
        echo "bench.sh: the search of $url failed:" >&2
        cat "$work/search.err" >&2
        exit 1
    fi
    ads=$(value ads <<<"$out")
    if [ "${ads:-0}" -lt "$2" ]; then
        echo "bench.sh: the search of $url found ${ads:-no} ads, not $2" >&2
        exit 1
    fi
    echo "$(value later_search_seconds_best <<<"$out") $(value first_search_seconds <<<"$out")"
}

# Qt's network module alone downloading the first N pages, the bytes thrown away: the best
# of three in one process, as ours_in_process takes them.
network_floor() {
    local args
    mapfile -t args < <(curl_pages "$1" addresses)
    "$build/bench/bench_networkfloor" --ca-cert "$ca" --runs 3 "${args[@]}" | value seconds_best
}

# Measures "name" in rounds: ours, curl's and Qt's floor in turn, RUNS times; records the
# medians.
side_by_side() {
    local name=$1 pages=$2 ads=$3 r later first
    : >"$work/ours" ; : >"$work/first" ; : >"$work/curl" ; : >"$work/floor"
    for r in $(seq "$runs"); do
        read -r later first < <(ours_in_process "$pages" "$ads")
        echo "$later" >>"$work/ours"
        echo "$first" >>"$work/first"
        curl_transfers "$pages" >>"$work/curl"
        network_floor "$pages" >>"$work/floor"
    done
    echo "${name}_ours $(median <"$work/ours")" >>"$figures"
    echo "${name}_first $(median <"$work/first")" >>"$figures"
    echo "${name}_curl $(median <"$work/curl")" >>"$figures"
    echo "${name}_floor $(median <"$work/floor")" >>"$figures"
}

# --- 20 pages of 25 ads: connections closed, then kept open ------------------------------
start_marketplace --pages 20 --ads 25 --close-connections
side_by_side small_closed 20 500
stop_marketplace
start_marketplace --pages 20 --ads 25
side_by_side small_open 20 500
stop_marketplace

# --- 20 pages of 1,000 ads, kept open: at 50 MB/s, then unpaced --------------------------
start_marketplace --pages 20 --ads 1000 --rate 50
side_by_side paced 20 20000
stop_marketplace
start_marketplace --pages 20 --ads 1000
side_by_side large 20 20000
peak=$("$build/bench/bench_search" "$plugin" "$url" --ca-cert "$ca" --runs 1 --pages 20 2>/dev/null | value peak_bytes_above_start)
echo "large_peak $peak" >>"$figures"

# The whole searchagent process against curl's, both writing to /dev/null; and the whole
# search against the parsel spider over the same pages (curl's download of them to files,
# which the spider reads, then its extraction).
mapfile -t saved < <(curl_pages 20)
mapfile -t discarded < <(curl_pages 20 discard)
: >"$work/ours" ; : >"$work/curl" ; : >"$work/spider"
for r in $(seq "$runs"); do
    wall "$searchagent" search "$url" --plugin "$plugin" --ca-cert "$ca" --pages 20 --format jsonl -q >>"$work/ours"
    wall curl -sS --cacert "$ca" "${discarded[@]}" >>"$work/curl"
    saving=$(wall curl -sS --cacert "$ca" "${saved[@]}")
    spider=$(wall "$python" bench/parsel_spider.py "$work"/page-{1..20}.html)
    echo "$spider + $saving" | bc -l >>"$work/spider"
done
records=$("$searchagent" search "$url" --plugin "$plugin" --ca-cert "$ca" --pages 20 --format jsonl -q | wc -l)
spider_ads=$("$python" bench/parsel_spider.py "$work"/page-{1..20}.html 2>&1 >/dev/null || true)
if [ "$records" != 20000 ] || [ "$spider_ads" != 20000 ]; then
    echo "bench.sh: searchagent printed $records records and the spider took $spider_ads ads, not 20000 each" >&2
    exit 1
fi
{
    echo "large_bytes $(cat "$work"/page-{1..20}.html | wc -c)"
    echo "process_ours $(median <"$work/ours")"
    echo "process_curl $(median <"$work/curl")"
    echo "spider $(median <"$work/spider")"
} >>"$figures"
stop_marketplace

# --- One page of 1,000 ads at full speed -------------------------------------------------
start_marketplace --pages 1 --ads 1000
side_by_side page 1 1000

# searchagent watch against search: the same page, the same JSON Lines out; watch starts
# each run from a copy of a state of COUNT other ads (met by SEARCHES searches in equal
# parts), so that all 1,000 are new. The copy is synced before the run, as a state that the
# last run wrote long ago is: else the run's first sync writes all of the fresh copy, not
# only the pages the run changed. The state's bytes a remembered ad beside it.
watch_over() {
    local name=$1 count=$2 searches=$3 watched r
    "$build/bench/bench_watchstate" "$work/template.sqlite" "$count" "$url" "$searches"
    echo "${name}_bytes $(echo "$(stat -c %s "$work/template.sqlite") / $count" | bc -l)" >>"$figures"
    : >"$work/search" ; : >"$work/watch"
    for r in $(seq "$runs"); do
        wall "$searchagent" search "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q >>"$work/search"
        cp "$work/template.sqlite" "$work/state.sqlite"
        sync "$work/state.sqlite"
        wall "$searchagent" watch "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q \
            --state "$work/state.sqlite" >>"$work/watch"
    done
    cp "$work/template.sqlite" "$work/state.sqlite"
    watched=$("$searchagent" watch "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q \
        --state "$work/state.sqlite" | wc -l)
    if [ "$watched" != 1000 ]; then
        echo "bench.sh: watch over $count ads reported $watched new ads, not 1000" >&2
        exit 1
    fi
    echo "${name}_search $(median <"$work/search")" >>"$figures"
    echo "${name}_watch $(median <"$work/watch")" >>"$figures"
    rm -f "$work/template.sqlite" "$work/state.sqlite"
}
# Searches of 25,000; then searches at the bound of a search's ads, as a long-watched
# state's are, where the run also lets go of the 1,000 it met longest ago.
watch_over watch 100000 4
watch_over full 100000 2
watch_over million 1000000 20
stop_marketplace

# --- One page of 25 ads with --ca-cert, a process each -----------------------------------
start_marketplace --pages 1 --ads 25
: >"$work/ours" ; : >"$work/curl"
for r in $(seq "$runs"); do
    wall "$searchagent" search "$url" --plugin "$plugin" --ca-cert "$ca" --format jsonl -q >>"$work/ours"
    wall curl -sS --cacert "$ca" -o /dev/null "$url" >>"$work/curl"
done
echo "cacert_ours $(median <"$work/ours")" >>"$figures"
echo "cacert_curl $(median <"$work/curl")" >>"$figures"
stop_marketplace

# --- The largest page the limits allow ---------------------------------------------------
start_marketplace --pages 1 --ads 1000 --description-chars 10000
side_by_side largest 1 1000
largest_bytes=$(curl -sS --cacert "$ca" -o /dev/null -w '%{size_download}' "$url")
echo "largest_bytes $largest_bytes" >>"$figures"
stop_marketplace

# --- The summary -------------------------------------------------------------------------
awk -v short="$short" -v runs="$runs" '
    { f[$1] = $2 }
    function row(what, ours, theirs, goal, sense,    ratio, met) {
        ratio = ours / theirs
        met = sense == "max" ? ratio <= goal : ratio >= goal
        if (!met) ++missed
        printf "  %-50s %9.1f ms %9.1f ms %8.2fx  %s %.2fx%s\n", what, ours * 1000, theirs * 1000, ratio,
               sense == "max" ? "<=" : ">=", goal, (short || met) ? "" : "  MISSED"
    }
    # A search in one process against Qt'"'"'s own download of the same pages: the share the
    # agent adds to it, held to goal; curl'"'"'s transfers of them beside it, for the record.
    function added(what, name, goal,    share, met) {
        share = f[name "_ours"] / f[name "_floor"] - 1
        met = share <= goal
        if (!met) ++missed
        printf "  %-50s %9.1f ms %9.1f ms %+7.0f%%  <= %+.0f%%%s\n", what, f[name "_ours"] * 1000,
               f[name "_floor"] * 1000, share * 100, goal * 100, (short || met) ? "" : "  MISSED"
        printf "    %-48s %9.1f ms %20.2fx\n", "curl'"'"'s transfers, against the search", f[name "_curl"] * 1000,
               f[name "_ours"] / f[name "_curl"]
    }
    END {
        printf "\nMedians of %d round%s; in one process ours, then Qt'"'"'s network module alone, and the share the\n", runs, runs == 1 ? "" : "s"
        printf "agent adds; a whole process ours, then curl'"'"'s (or the spider'"'"'s), the ratio, and the goal\n"
        added("20 x 25 ads, in one process, connections closed", "small_closed", 0.10)
        added("20 x 25 ads, in one process, kept open", "small_open", 0.25)
        added("20 x 1,000 ads, in one process, unpaced", "large", 0.10)
        added("20 x 1,000 ads, in one process, at 50 MB/s", "paced", 0.05)
        added("one page of 1,000 ads at full speed", "page", 0.25)
        added("the largest page (" sprintf("%.1f", f["largest_bytes"] / 1e6) " MB) at full speed", "largest", 0.10)
        row("the first search of a process, against the later", f["large_first"], f["large_ours"], 1.08, "max")
        row("searchagent search of 20,000 ads to JSON Lines", f["process_ours"], f["process_curl"], 2.0, "max")
        row("one page of 25 ads with --ca-cert, a process", f["cacert_ours"], f["cacert_curl"], 1.6, "max")
        row("the parsel spider against searchagent search", f["spider"], f["process_ours"], 50, "min")
        share = (f["watch_watch"] - f["watch_search"]) / f["watch_watch"]
        printf "  %-50s %9.1f ms %9.1f ms %8.1f%%  <= 5%%%s\n", "watch of 1,000 new over 100,000, against search",
               f["watch_watch"] * 1000, f["watch_search"] * 1000, share * 100, (short || share <= 0.05) ? "" : "  MISSED"
        if (share > 0.05) ++missed
        # The state'"'"'s part of a run (watch against search) as the state grows tenfold.
        full = f["full_watch"] - f["full_search"]
        million = f["million_watch"] - f["million_search"]
        row("the state'"'"'s part over 1,000,000 against 100,000", million, full, 1.5, "max")
        printf "    %-48s %9.1f ms %9.1f ms %8.2fx\n", "against 100,000 in 4 searches of 25,000", million * 1000,
               (f["watch_watch"] - f["watch_search"]) * 1000, million / (f["watch_watch"] - f["watch_search"])
        printf "  %-50s %9.1f B  %9.1f B  %19s%s\n", "the state'"'"'s bytes an ad, at 1,000,000 and 100,000",
               f["million_bytes"], f["full_bytes"], "<= 100 B", (short || f["million_bytes"] <= 100) ? "" : "  MISSED"
        if (f["million_bytes"] > 100) ++missed
        peak = f["large_peak"] / f["large_bytes"]
        printf "  %-50s %9.1f MB %9.1f MB %8.2fx  <= 1.50x%s\n", "peak memory of 20 x 1,000 ads, against the pages",
               f["large_peak"] / 1e6, f["large_bytes"] / 1e6, peak, (short || (peak > 0 && peak <= 1.5)) ? "" : "  MISSED"
        if (peak <= 0 || peak > 1.5) ++missed
        printf "  %-50s %9.2fx %21s <= 2.00x%s\n", "page scan, slowest against the baseline", f["scan_worst"], "",
               (short || f["scan_worst"] <= 2) ? "" : "  MISSED"
        if (f["scan_worst"] > 2) ++missed
        printf "  %-50s %+8.0f%% %22s within 20%%%s\n", "page scan, cost per ad at 25,000 against 250", (f["scan_flat"] - 1) * 100, "",
               (short || (f["scan_flat"] <= 1.2 && f["scan_flat"] >= 0.8)) ? "" : "  MISSED"
        if (f["scan_flat"] > 1.2 || f["scan_flat"] < 0.8) ++missed
        if (short) printf "(--short: one round, goals not held)\n"
        else printf "%s\n", missed ? missed " goal(s) missed" : "every goal met"
        exit (!short && missed) ? 1 : 0
    }' "$figures"
