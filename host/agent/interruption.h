// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef INTERRUPTION_H
#define INTERRUPTION_H

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

#include <sys/types.h>

// Ends a search early, the way an application that quits does, when SIGINT or SIGTERM
// arrives or a time limit has passed: it asks the application to exit, which ends the
// agent's wait for its page. The agent then hands back the records of the pages that came
// whole and nothing of the page it was reading. A second signal ends the program at once,
// with 128 plus the signal's number.
//
// The signal handler only writes the signal's number into a pipe; the pipe is read here,
// in the event loop that the agent's wait runs. The handler has one pipe: one
// Interruption at a time.
class Interruption : public QObject
{
    Q_OBJECT

public:
    explicit Interruption(QObject *parent = nullptr);
    ~Interruption() override;
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    // False (with error() set) when the signals could not be caught.
    bool isValid() const { return notifier != nullptr; }
    QString error() const { return errorText; }

    // Ends the search once this long has passed from now.
    void limitTime(std::chrono::milliseconds limit);

    // The signal that came (SIGINT, SIGTERM), 0 when none did.
    static int signalReceived();
    bool timeLimitReached() const { return timedOut; }
    // How long until the time limit passes; 0 when it has, -1 when there is none.
    qint64 timeLeft() const;
    // A child's process group that the second signal, which ends the program at once, ends
    // too (0: none).
    static void watchChildGroup(pid_t group);

private:
    void end();

    QSocketNotifier *notifier = nullptr;
    QTimer timeLimit;
    bool timedOut = false;
    QString errorText;
};

#endif // INTERRUPTION_H
