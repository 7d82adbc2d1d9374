# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Sourced by the scripts beside it: -h or --help prints the calling script's opening
# comment (what it does and how to call it) and exits.
#
#   . scripts/help.sh "$@"
case "${1:-}" in
-h|--help)
    sed -n '/^# SPDX-License-Identifier/,/^[^#]/{/^# SPDX/d;/^[^#]/d;s/^# \{0,1\}//;p}' "$0"
    exit 0
    ;;
esac
