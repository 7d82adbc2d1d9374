// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef EVENTLOOPS_H
#define EVENTLOOPS_H

// Helpers for tests that end a thread's event loops from outside, as an application that
// quits does.
namespace EventLoops {

// QCoreApplication::exit() leaves every event loop of the thread ending at once until the
// application's own loop has run; running it once lets the next test wait again.
void recoverFromQuit();

} // namespace EventLoops

#endif // EVENTLOOPS_H
