// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/interruption.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(interruption)
};

// Shared with the signal handler, which may touch nothing else.
int pipeEnds[2] = {-1, -1};
std::atomic<int> received{0};
volatile std::sig_atomic_t childGroup = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only lock-free atomics");

constexpr int CaughtSignals[] = {SIGINT, SIGTERM};

extern "C" void onSignal(int number)
{
    // A SIGINT and a SIGTERM sent together are often handled at once, on two threads:
    // exactly one of them may be the first.
    int none = 0;
    if (!received.compare_exchange_strong(none, number)) {
        if (childGroup > 0)
            ::kill(-childGroup, SIGKILL);
        _exit(128 + number);
    }
    const int saved = errno;
    const char byte = char(number);
    // The pipe holds far more than the one byte it will ever carry.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

Interruption::Interruption(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        errorText = Text::tr("cannot watch for interrupts: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : CaughtSignals)
        ::sigaction(number, &action, nullptr);

    notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(pipeEnds[0], &byte, 1) > 0) {
        }
        end();
    });
    timeLimit.setSingleShot(true);
    connect(&timeLimit, &QTimer::timeout, this, [this] {
        timedOut = true;
        end();
    });
}

Interruption::~Interruption()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : CaughtSignals)
        ::sigaction(number, &action, nullptr);
    delete notifier;
    for (int &end : pipeEnds) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void Interruption::limitTime(std::chrono::milliseconds limit)
{
    timeLimit.start(int(limit.count()));
}

int Interruption::signalReceived()
{
    return received;
}

void Interruption::watchChildGroup(pid_t group)
{
    childGroup = group;
}

qint64 Interruption::timeLeft() const
{
    if (timedOut)
        return 0;
    // QTimer tells 0 for a limit that has passed while no event loop ran.
    return timeLimit.isActive() ? timeLimit.remainingTime() : -1;
}

void Interruption::end()
{
    timeLimit.stop();
    // exit(), not quit(): Qt 6's quit() does nothing outside QCoreApplication::exec(), and
    // the search waits in loops of its own.
    QCoreApplication::exit(1);
}
