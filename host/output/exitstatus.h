// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef EXITSTATUS_H
#define EXITSTATUS_H

// searchagent's exit statuses, the same for every command (the man page lists them).
enum ExitStatus {
    Success = 0,
    SearchFailed = 1, // a download failed, --max-time passed, or the results could not be written
    UsageError = 2,   // wrong arguments, no agent, an unusable state file
    DriftSuspected = 3,
    StateInUse = 4,   // watch: another run holds the state
};

#endif // EXITSTATUS_H
