# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Sourced by the scripts beside it: aptGet runs apt-get so that it waits, up to
# APT_LOCK_SECONDS (default 900), while another install holds the package manager's lock
# (the system's own updates, another apt-get), instead of failing at once.
#
#   . scripts/apt.sh; aptGet install -y PACKAGE
aptLockSeconds=${APT_LOCK_SECONDS:-900}

aptGet() {
    if [ "$1" != update ]; then
        apt-get -o DPkg::Lock::Timeout="$aptLockSeconds" "$@"
        return
    fi
    # apt-get update takes the package lists' lock, for which apt has no wait of its own:
    # it is asked again while another holds that lock.
    local waited=0 status said
    while :; do
        status=0
        said=$(apt-get "$@" 2>&1) || status=$?
        if [ "$status" -eq 0 ] || ! grep -q 'Could not get lock' <<<"$said" || [ "$waited" -ge "$aptLockSeconds" ]; then
            [ -z "$said" ] || printf '%s\n' "$said" >&2
            return "$status"
        fi
        [ "$waited" -gt 0 ] || echo "apt.sh: another install holds the package lists' lock; waiting for it" >&2
        sleep 5
        waited=$((waited + 5))
    done
}
