#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Installs the Debian packages a job of this project needs, when any is missing: the
# demo's build (Qt 5, CMake, a compiler), or everything the tests use (the default). As
# root it installs them; otherwise it prints the command to run and stops.
#
#   scripts/deps.sh [--demo] [extra-package...]
set -euo pipefail
. "$(dirname "$0")/help.sh"
. "$(dirname "$0")/apt.sh"

# What scripts/demo.sh builds and runs: the plugin, searchagent and the local marketplace.
demo=(
    cmake make g++
    qtbase5-dev qtbase5-dev-tools
    qttools5-dev qttools5-dev-tools              # Qt Linguist's tools: the catalogues of translations
    libqt5sql5-sqlite                            # the state of searchagent watch
    zlib1g-dev                                   # the fetcher decompresses pages itself
    openssl ca-certificates                      # the local marketplace's certificates
    curl                                         # demo.sh --watch tells the marketplace to fail
)
if [ "${1:-}" = "--demo" ]; then
    shift
    packages=("${demo[@]}" "$@")
else
    packages=(
        "${demo[@]}" pkg-config
        dpkg-dev file                                # cpack -G DEB reads dependencies with them
        libqt5network5 libqt5gui5 libqt5test5
        libqt6sql6-sqlite
        qt6-base-dev qt6-5compat-dev                 # the build against Qt 6
        qt6-tools-dev qt6-l10n-tools                 # Qt 6's Linguist tools
        qttranslations5-l10n qt6-translations-l10n   # Qt's own texts in German, for the tests in German
        clang libclang-rt-14-dev                     # sanitizer build and libFuzzer targets
        python3 python3-clang-14 qtbase5-doc-html    # the check of the Qt each part needs
        groff-base bsdutils                          # the manual page's check; script(1) for the terminal test
        time                                         # GNU time: the peak memory of searchagent in a test
        locales                                      # localedef builds a Latin-1 locale for the terminal test
        dbus-daemon                                  # a private session bus for watch --notify's test
        apprise                                      # a real notifier for watch --then's test
        python3-feedparser                           # a real feed reader for watch --feed's test
        systemd                                      # systemd-analyze verify for the user units
        wget                                         # another tool's WARC capture, for the replay's test
        reuse lintian                                # licences of the tree, and the packages
        "$@"
    )
fi

for package in "${packages[@]}"; do
    case "$package" in
    -*) echo "deps.sh: unknown option $package (see scripts/deps.sh --help)" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true) != *"install ok installed"* ]]; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

install=(install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
    echo "deps.sh: missing packages: ${missing[*]}" >&2
    echo "deps.sh: install them with:  sudo apt-get update && sudo apt-get ${install[*]}" >&2
    exit 1
fi

echo "deps.sh: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
aptGet update -qq
aptGet "${install[@]}"
