// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef THENCOMMAND_H
#define THENCOMMAND_H

#include "watch/notifier.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

class Interruption;

// watch --then: hands a run's reports to a command of the user's (a notifier), whose
// success alone lets the run remember them.
namespace ThenCommand {

// Runs command through /bin/sh -c, in a process group of its own, with input on its
// standard input, environment (NAME=value) added to this program's, its standard output
// on this program's stderr (where cron mails a notifier's complaint) and its stderr there
// too. Waits for it to end; when a signal comes or interruption's time limit passes
// meanwhile, ends its whole group (SIGTERM, then SIGKILL a second later), whatever it
// started; so it does when the command has run for timeout. Returns null when it exited
// with 0, else what became of it ("exited with 3", "was killed by SIGKILL", "was ended:
// --max-time passed", "was ended: it ran for --then-timeout 300 seconds").
QString run(const QString &command, const QByteArray &input, const QStringList &environment,
            const Interruption &interruption, std::chrono::milliseconds timeout, const QString &timeoutText);

} // namespace ThenCommand

// --then COMMAND as a notifier, run once for each search with news. Its input is a plain
// message (a title line, then a line each report: new or cheaper, title, price and the one
// before, place, address), or the reports in format when --format was given; its
// environment has SEARCHAGENT_EVENT "news", SEARCHAGENT_SEARCH (the search's name),
// SEARCHAGENT_ADDRESS, SEARCHAGENT_TITLE (the message's title, for a notifier's -t) and the
// counts in SEARCHAGENT_NEW and SEARCHAGENT_CHEAPER. An alert is a line of text on its input,
// SEARCHAGENT_EVENT "failing" or "healed", with SEARCHAGENT_SEARCH, SEARCHAGENT_ADDRESS and
// SEARCHAGENT_TITLE. Not run once the watch was interrupted or stopped by --max-time.
class ThenNotifier : public Notifier
{
public:
    // format: empty for the plain message.
    ThenNotifier(const QString &command, const QString &format, std::chrono::milliseconds timeout,
                 const QString &timeoutText);
    QString option() const override;
    QString deliver(const SearchReports &news, const Interruption &interruption) override;
    QString alert(const WatchAlert &alert, const Interruption &interruption) override;

private:
    QString runCommand(const QByteArray &input, const QStringList &environment, const Interruption &interruption);

    QString command;
    QString format;
    std::chrono::milliseconds timeout;
    QString timeoutText;
};

#endif // THENCOMMAND_H
