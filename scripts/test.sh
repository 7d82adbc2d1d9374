#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Installs what is missing, then builds and runs every test three times: against Qt 5 with
# warnings as errors (and the check that each part uses no Qt newer than it asks for),
# the same against Qt 6, and a clang build against Qt 5 under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer that also runs each fuzz target for a
# bounded time.
#
#   scripts/test.sh
#
# Then the fuzz targets of the page decoding run against Qt 6 too, the benchmarks run once
# each (scripts/bench.sh --short: figures printed, goals not held), and the installed trees
# and Debian packages of both Qt builds are built and used.
#
# Build folders: build/, build-qt6/, build-sanitize/, build-qt6-fuzz/, build-bench/ and
# build-demo/ (override with BUILD_DIR, QT6_BUILD_DIR, SANITIZE_BUILD_DIR,
# QT6_FUZZ_BUILD_DIR, BENCH_BUILD_DIR, DEMO_BUILD_DIR).
# FUZZ_SECONDS sets how long each fuzz target runs (default 30). When tests fail, the
# last lines name them and the file in the build folder that keeps the run's whole log.
# The package steps wait up to APT_LOCK_SECONDS (900) for another install's lock.
set -euo pipefail
. "$(dirname "$0")/help.sh"
. "$(dirname "$0")/apt.sh"
[ $# -eq 0 ] || { echo "test.sh: takes no arguments (see scripts/test.sh --help)" >&2; exit 2; }
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/deps.sh

# Runs ctest on a build folder. When a test fails, the whole log of the run stays in that
# folder and the last lines name it and the failed tests, so that a failure seen once, on
# a loaded machine say, can still be read.
runTests() {
    local dir=$1 status=0
    shift
    local log
    log="$(realpath "$dir")/failed-tests-$(date -u +%Y%m%dT%H%M%SZ).log"
    rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --output-log "$log" "$@" || status=$?
    if [ "$status" -eq 0 ]; then
        rm -f "$log"
        return 0
    fi
    local failed
    failed=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | paste -sd ' ')
    echo "test.sh: tests failed in $dir: ${failed:-(see the log)}" >&2
    echo "test.sh: the whole log of that run is $log" >&2
    return "$status"
}

echo "== licences (REUSE)"
reuse lint -q || { reuse lint; exit 1; }

echo "== the scripts' usage"
for script in deps demo test bench fixture; do
    [[ $(scripts/$script.sh --help) == *"scripts/$script.sh"* ]] ||
        { echo "test.sh: scripts/$script.sh --help does not print its usage" >&2; exit 1; }
done
status=0
scripts/deps.sh --no-such-option 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "test.sh: scripts/deps.sh --no-such-option exited with $status, not 2" >&2; exit 1; }

# Qt 5.9.0's own headers, when they are beside the project (QT590_HEADERS names them
# elsewhere): the plugin's sources must compile against them.
qt590=${QT590_HEADERS:-../shared/qt590-headers.tar.xz}
if [ -e "$qt590" ]; then
    qt590=$(realpath "$qt590")
else
    echo "test.sh: no Qt 5.9.0 headers at $qt590; the plugin is not compiled against them" >&2
    qt590=
fi

build=${BUILD_DIR:-build}
echo "== normal build ($build)"
# Configured for /usr, as the packages install there: libraries and the plugin folder go
# to Debian's multiarch folder.
cmake -S . -B "$build" -DZB_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DZB_CHECK_QT_FLOOR=ON -DZB_QT590_HEADERS="$qt590"
cmake --build "$build" --parallel "$jobs"
runTests "$build"

qt6=${QT6_BUILD_DIR:-build-qt6}
echo "== build against Qt 6 ($qt6)"
cmake -S . -B "$qt6" -DQT_VERSION_MAJOR=6 -DZB_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$qt6" --parallel "$jobs"
runTests "$qt6"

sanitize=${SANITIZE_BUILD_DIR:-build-sanitize}
echo "== sanitizer and fuzzer build ($sanitize)"
CC=clang CXX=clang++ cmake -S . -B "$sanitize" -DZB_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZB_SANITIZE=ON -DZB_BUILD_FUZZERS=ON -DZB_FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
cmake --build "$sanitize" --parallel "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
runTests "$sanitize"

# Qt 6's QTextCodec (Core5Compat) is not Qt 5's code: its decoders must keep what the
# streaming decoder relies on, and read <meta> as the fetcher's own reading does.
qt6fuzz=${QT6_FUZZ_BUILD_DIR:-build-qt6-fuzz}
echo "== decoding fuzz targets against Qt 6 ($qt6fuzz)"
CC=clang CXX=clang++ cmake -S . -B "$qt6fuzz" -DQT_VERSION_MAJOR=6 -DZB_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZB_SANITIZE=ON -DZB_BUILD_FUZZERS=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_SEARCHAGENT=OFF \
    -DZB_FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
cmake --build "$qt6fuzz" --parallel "$jobs" --target fuzz_pagedecoding fuzz_piecewisedecoding
runTests "$qt6fuzz" -R 'fuzz_(page|piecewise)decoding'

# A benchmark that no longer builds, or a page the agent refuses, shows here at once.
echo "== the benchmarks, once each"
scripts/bench.sh --short

echo "== installing after the demo's build"
# The demo builds three targets; what cmake --install then takes must all be built.
demo=${DEMO_BUILD_DIR:-build-demo}
rm -rf "$demo"
cmake -S . -B "$demo" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$demo" --parallel "$jobs" --target zettelbordde searchagent local-marketplace >/dev/null
cmake --install "$demo" --prefix "$demo/prefix" >/dev/null
for page in man1 de/man1; do
    [ -f "$demo/prefix/share/man/$page/searchagent.1.gz" ] ||
        { echo "test.sh: no manual page installed in share/man/$page" >&2; exit 1; }
done
# Packages made from a build for /usr/local have Debian's layout all the same.
demoPackages=$(realpath -m "$demo/packages")
(cd "$demo" && cpack -G DEB -B "$demoPackages" >/dev/null)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# Listings are read whole before grep looks at them: a grep -q that stops at the first
# match would end dpkg-deb by SIGPIPE, which pipefail takes for a failure.
listing=$(dpkg-deb -c "$demoPackages"/inseratix-zettelbord-qt5_*.deb)
if ! grep -q "\./usr/lib/$multiarch/inseratix/plugins/libzettelbordde.so$" <<<"$listing"; then
    echo "test.sh: a package made from a /usr/local build does not put the plugin in /usr/lib/$multiarch" >&2
    echo "$listing" >&2
    exit 1
fi

echo "== a fixture made again from its capture"
# As a maintainer makes one, with the demo's build: the records must be the committed ones.
fixtureCheck=$(mktemp -d)
BUILD_DIR=${DEMO_BUILD_DIR:-build-demo} FIXTURES_DIR="$fixtureCheck" \
    scripts/fixture.sh tests/fixtures/marketplace.warc.gz marketplace 2>/dev/null
cmp "$fixtureCheck/marketplace.json" tests/fixtures/marketplace.json ||
    { echo "test.sh: scripts/fixture.sh reads other records from tests/fixtures/marketplace.warc.gz" >&2; exit 1; }
rm -rf "$fixtureCheck"

echo "== each searchagent turns away the other Qt's plugin"
# One line on stderr that names the program to use, exit status 2, nothing on stdout.
turnsAway() {
    local status=0 out err
    out=$("$1" info "$2" 2>/dev/null) || status=$?
    err=$("$1" info "$2" 2>&1 >/dev/null) || true
    if [ "$status" -ne 2 ] || [ -n "$out" ] || [ "$(wc -l <<<"$err")" -ne 1 ] || ! grep -q "$3" <<<"$err"; then
        echo "test.sh: $1 info $2 exited $status and said: $out$err" >&2
        exit 1
    fi
}
turnsAway "$build/host/searchagent" "$qt6/plugin/libzettelbordde.so" "built against Qt 6.*use searchagent-qt6"
turnsAway "$qt6/host/searchagent-qt6" "$build/plugin/libzettelbordde.so" "built against Qt 5.*use searchagent$"

echo "== installed trees and Debian packages"
# Both builds installed into one prefix: each host project, Qt 5 and Qt 6, must find the
# package of its own Qt and load its plugin.
cmake -DWORK="$build/both-installed" -DINSTALL="$build;$qt6" -DHOSTS="5;6" \
    -DHOST_SOURCE=tests/hostproject -DCXX=g++ -P tests/installedhost.cmake
# The examples, built against that prefix for each Qt and run against the local marketplace.
for major in 5 6; do
    tests/examples.sh "$build/both-installed/prefix" "$major" "$build/testing/local-marketplace" \
        "$build/testing/certs/ca.pem" "$build/examples-qt$major"
done
packages=$(realpath -m "$build/packages")
rm -rf "$packages"
(cd "$build" && cpack -G DEB -B "$packages" >/dev/null)
(cd "$qt6" && cpack -G DEB -B "$packages" >/dev/null)
debs=("$packages"/*.deb)
names=(inseratix-zettelbord-qt5 inseratix-zettelbord-qt5-dev searchagent
       inseratix-zettelbord-qt6 inseratix-zettelbord-qt6-dev searchagent-qt6)
made=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | sort | tr '\n' ' ')
expected=$(printf '%s\n' "${names[@]}" | sort | tr '\n' ' ')
if [ "$made" != "$expected" ]; then
    echo "test.sh: expected the packages $expected in $packages, found $made" >&2
    exit 1
fi
shared=$(for deb in "${debs[@]}"; do dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}'; done | sort | uniq -d)
if [ -n "$shared" ]; then
    echo "test.sh: more than one package holds: $shared" >&2
    exit 1
fi
# What no binary tells dpkg-shlibdeps: the program and the -dev package need the plugin of
# their version (the program loads it, the CMake package names it), and watch keeps its
# state through Qt's SQLite driver, itself a plugin.
version=$(dpkg-deb -f "$packages"/inseratix-zettelbord-qt5_*.deb Version)
dependsOn() {
    local deb=("$packages"/"$1"_*.deb) depends
    depends=$(dpkg-deb -f "${deb[0]}" Depends)
    if ! grep -qE "(^|, )$2(,|$)" <<<"$depends"; then
        echo "test.sh: $1 does not depend on $2 (it depends on: $depends)" >&2
        exit 1
    fi
}
for qt in 5 6; do
    program=searchagent; [ $qt -eq 5 ] || program=searchagent-qt6
    dependsOn "$program" "inseratix-zettelbord-qt$qt \\(= $version\\)"
    dependsOn "$program" "libqt${qt}sql${qt}-sqlite"
    dependsOn "inseratix-zettelbord-qt$qt-dev" "inseratix-zettelbord-qt$qt \\(= $version\\)"
done
# The end user's package holds the plugin and its documents, nothing a developer needs.
if grep -q -e '/include/' -e '/cmake/' -e '/pkgconfig/' <<<"$(dpkg-deb -c "$packages"/inseratix-zettelbord-qt5_*.deb)"; then
    echo "test.sh: the plugin package holds development files" >&2
    exit 1
fi
echo "== lintian"
if command -v lintian >/dev/null; then
    # As root lintian says that it would rather not run so; that line is no finding.
    findings=$(lintian "${debs[@]}" 2>&1 | grep -v '^running with root privileges' || true)
    if [ -n "$findings" ]; then
        echo "test.sh: lintian reports:" >&2
        echo "$findings" >&2
        exit 1
    fi
else
    echo "test.sh: lintian is not installed; the packages are not checked" >&2
fi
# dpkg-query fails when any package is unknown; what it prints for the others still counts.
installed=$(dpkg-query -W -f='${Status}\n' "${names[@]}" 2>/dev/null || true)
if [ "$(id -u)" -ne 0 ]; then
    echo "test.sh: not root, so the packages are built and checked but not installed" >&2
elif grep -q 'install ok installed' <<<"$installed"; then
    echo "test.sh: a Zettelbord agent package is installed already; not installing over it" >&2
else
    echo "== installing the six packages, using them, removing them"
    # apt-get removes nothing when it is named a package it no longer knows.
    removePackages() {
        local present=() name
        for name in "${names[@]}"; do
            if [[ $(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true) == *"install ok installed"* ]]; then
                present+=("$name")
            fi
        done
        [ ${#present[@]} -eq 0 ] || aptGet remove -y -qq "${present[@]}" >/dev/null 2>&1 || true
    }
    trap removePackages EXIT
    DEBIAN_FRONTEND=noninteractive aptGet install -y -qq --no-install-recommends "${debs[@]}" >/dev/null
    # Without a plugin named, each finds its own in the plugin package; man finds their pages.
    searchagent info -q >/dev/null
    searchagent-qt6 info -q >/dev/null
    searchagent info "$(pkg-config --variable=plugindir inseratix-searchagent)/libzettelbordde.so" >/dev/null
    man -w searchagent searchagent-qt6 >/dev/null
    # German where a German user looks: the manual page, and the program's own texts and
    # the agent's, compiled into them.
    for program in searchagent searchagent-qt6; do
        man -L de -w "$program" | grep -q '/man/de/man1/' ||
            { echo "test.sh: man -L de $program finds no German manual page" >&2; exit 1; }
        said=$(LANG=de_DE.UTF-8 "$program" search -q https://127.0.0.1:1/ 2>&1 || true)
        grep -q 'die Suche ist fehlgeschlagen' <<<"$said" ||
            { echo "test.sh: the installed $program speaks no German: $said" >&2; exit 1; }
    done
    # bash-completion loads each program's completion by its name from its own folder.
    for program in searchagent searchagent-qt6; do
        [ -f "/usr/share/bash-completion/completions/$program" ] ||
            { echo "test.sh: no bash completion installed for $program" >&2; exit 1; }
        # The user units where systemd's user manager finds them, as systemd reads them.
        units=("/usr/lib/systemd/user/$program-watch.service" "/usr/lib/systemd/user/$program-watch.timer")
        systemd-analyze verify "${units[@]}" ||
            { echo "test.sh: the user units of $program are not installed or not valid" >&2; exit 1; }
    done
    # watch finds Qt's SQLite driver where the packages put it.
    watchState=$(mktemp -d)
    searchagent watch --status --state "$watchState/none.sqlite" -q 2>/dev/null
    searchagent-qt6 watch --status --state "$watchState/none.sqlite" -q 2>/dev/null
    rm -rf "$watchState"
    cmake -DWORK="$build/packages-installed" -DPREFIX=/usr -DHOSTS="5;6" \
        -DHOST_SOURCE=tests/hostproject -DCXX=g++ -P tests/installedhost.cmake
    # The plugin alone is what an end user installs: it stays usable without the others.
    DEBIAN_FRONTEND=noninteractive aptGet remove -y -qq searchagent searchagent-qt6 inseratix-zettelbord-qt5-dev \
        inseratix-zettelbord-qt6-dev >/dev/null
    [ -f "$(dpkg -L inseratix-zettelbord-qt5 | grep 'libzettelbordde.so$')" ] || {
        echo "test.sh: the plugin went with the other packages" >&2
        exit 1
    }
fi
echo "test.sh: all builds and tests passed"
