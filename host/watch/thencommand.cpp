// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/thencommand.h"

#include "agent/interruption.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(thencommand)
};

} // namespace

extern char **environ;

namespace {

// How often the wait looks at the command, the signals and the clock.
constexpr int PollMilliseconds = 50;
// A group asked to end with SIGTERM has this long before SIGKILL.
constexpr int GraceMilliseconds = 1000;

QString statusText(int status)
{
    if (WIFEXITED(status))
        return Text::tr("exited with %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const char *name = sigabbrev_np(WTERMSIG(status));
        return Text::tr("was killed by %1")
            .arg(name ? QStringLiteral("SIG") + QString::fromLatin1(name) : QString::number(WTERMSIG(status)));
    }
    return Text::tr("ended with status %1").arg(status);
}

// Ends the command's whole group, and waits for the command itself.
void endGroup(pid_t group)
{
    ::kill(-group, SIGTERM);
    QElapsedTimer grace;
    grace.start();
    int status = 0;
    while (::waitpid(group, &status, WNOHANG) == 0 && grace.elapsed() < GraceMilliseconds)
        ::poll(nullptr, 0, PollMilliseconds);
    // Whatever of the group is left, the command included.
    ::kill(-group, SIGKILL);
    while (::waitpid(group, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

QString ThenCommand::run(const QString &command, const QByteArray &input, const QStringList &environment,
                         const Interruption &interruption, std::chrono::milliseconds timeout, const QString &timeoutText)
{
    // A command that does not read its input closes the pipe: a failed write, not a signal.
    ::signal(SIGPIPE, SIG_IGN);
    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return Text::tr("could not be started: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, STDERR_FILENO, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so that everything it starts can be ended with it; SIGPIPE as a
    // shell expects it.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

    // The given variables replace any of the same name that this program inherited: the
    // first of a name is the one a program sees.
    std::vector<QByteArray> variables;
    for (const QString &variable : environment)
        variables.push_back(variable.toLocal8Bit());
    const auto given = [&environment](const char *variable) {
        const QString name = QString::fromLocal8Bit(variable).section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        return std::any_of(environment.begin(), environment.end(), [&name](const QString &set) { return set.startsWith(name); });
    };
    for (char **variable = environ; *variable; ++variable) {
        if (!given(*variable))
            variables.emplace_back(*variable);
    }
    std::vector<char *> envp;
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    QByteArray script = command.toLocal8Bit();
    char shell[] = "/bin/sh";
    char dashC[] = "-c";
    char *argv[] = {shell, dashC, script.data(), nullptr};

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, shell, &files, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return Text::tr("could not be started: %1").arg(QString::fromLocal8Bit(std::strerror(spawned)));
    }
    Interruption::watchChildGroup(pid);
    // The state stays locked while the command runs: one that hangs must not hold it.
    QElapsedTimer running;
    running.start();

    // The input goes in while the command runs, a pipe's worth at a time.
    int writer = pipeEnds[1];
    ::fcntl(writer, F_SETFL, O_NONBLOCK);
    qint64 written = 0;
    QString outcome;
    for (;;) {
        if (Interruption::signalReceived() != 0 || interruption.timeLeft() == 0) {
            endGroup(pid);
            outcome = Interruption::signalReceived() != 0 ? Text::tr("was ended: the watch was interrupted")
                                                          : Text::tr("was ended: --max-time passed");
            break;
        }
        if (running.elapsed() >= timeout.count()) {
            endGroup(pid);
            outcome = Text::tr("was ended: it ran for --then-timeout %1 seconds").arg(timeoutText);
            break;
        }
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            // The rest of its group goes with it: nothing of it outlives the run.
            ::kill(-pid, SIGKILL);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                outcome = statusText(status);
            break;
        }
        pollfd wanted{writer, POLLOUT, 0};
        if (writer >= 0 && written < input.size()) {
            if (::poll(&wanted, 1, PollMilliseconds) > 0) {
                const ssize_t put = ::write(writer, input.constData() + written, size_t(input.size() - written));
                if (put > 0)
                    written += put;
                else if (put < 0 && errno != EAGAIN && errno != EINTR)
                    written = input.size(); // it closed its input: the rest is not for it
            }
        } else {
            if (writer >= 0) {
                ::close(writer);
                writer = -1;
            }
            ::poll(nullptr, 0, PollMilliseconds);
        }
    }
    if (writer >= 0)
        ::close(writer);
    Interruption::watchChildGroup(0);
    return outcome;
}

ThenNotifier::ThenNotifier(const QString &command, const QString &format, std::chrono::milliseconds timeout,
                           const QString &timeoutText)
    : command(command), format(format), timeout(timeout), timeoutText(timeoutText)
{
}

QString ThenNotifier::option() const
{
    return QStringLiteral("--then");
}

QString ThenNotifier::deliver(const SearchReports &news, const Interruption &interruption)
{
    QByteArray input;
    if (format.isEmpty()) {
        input = plainMessage(news).toUtf8();
    } else {
        // As off a terminal: no escapes for one, no links, UTF-8.
        writeReportsIn(news.reports, format, 0, false, false, false, [&input](const QByteArray &bytes) {
            input += bytes;
            return true;
        });
    }
    const int cheaper = cheaperCount(news.reports);
    return runCommand(input,
                      {QStringLiteral("SEARCHAGENT_EVENT=news"), QStringLiteral("SEARCHAGENT_SEARCH=") + news.search,
                       QStringLiteral("SEARCHAGENT_ADDRESS=") + news.address.adjusted(QUrl::RemoveUserInfo).toString(),
                       QStringLiteral("SEARCHAGENT_TITLE=") + news.title(),
                       QStringLiteral("SEARCHAGENT_NEW=%1").arg(news.reports.size() - cheaper),
                       QStringLiteral("SEARCHAGENT_CHEAPER=%1").arg(cheaper)},
                      interruption);
}

QString ThenNotifier::alert(const WatchAlert &alert, const Interruption &interruption)
{
    return runCommand(alert.text().toUtf8() + '\n',
                      {QStringLiteral("SEARCHAGENT_EVENT=") + alert.event(), QStringLiteral("SEARCHAGENT_NEW=0"),
                       QStringLiteral("SEARCHAGENT_CHEAPER=0"), QStringLiteral("SEARCHAGENT_SEARCH=") + alert.search,
                       QStringLiteral("SEARCHAGENT_ADDRESS=") + alert.address,
                       QStringLiteral("SEARCHAGENT_TITLE=") + alert.title()},
                      interruption);
}

QString ThenNotifier::runCommand(const QByteArray &input, const QStringList &environment,
                                 const Interruption &interruption)
{
    if (Interruption::signalReceived() != 0 || interruption.timeLimitReached())
        return Text::tr("the command was not run, the watch having been %1")
            .arg(interruption.timeLimitReached() ? Text::tr("stopped by --max-time") : Text::tr("interrupted"));
    const QString outcome = ThenCommand::run(command, input, environment, interruption, timeout, timeoutText);
    return outcome.isNull() ? outcome : Text::tr("the command %1").arg(outcome);
}
