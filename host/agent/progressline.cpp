// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/progressline.h"

#include "text/safetext.h"
#include "text/terminaltext.h"

#include <QLocale>

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int TickMilliseconds = 100;
const char *const Spinner[] = {"|", "/", "-", "\\"};

} // namespace

ProgressLine::ProgressLine(const QString &what, bool wanted)
    : what(what)
    , shown(wanted && isatty(STDERR_FILENO))
{
    if (!shown)
        return;
    clock.start();
    ticker.setInterval(TickMilliseconds);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [this] { draw(); });
    ticker.start();
    draw();
}

ProgressLine::~ProgressLine()
{
    if (!shown)
        return;
    std::fputs("\r\033[K", stderr); // clear the line
    std::fflush(stderr);
}

void ProgressLine::draw()
{
    // "3.8 s", and "3,8 s" where the locale writes a decimal comma.
    QString line = QStringLiteral("%1 %2 (%3 s)")
                       .arg(QLatin1String(Spinner[frame++ % 4]), SafeText::visible(what),
                            QLocale().toString(double(clock.elapsed()) / 1000.0, 'f', 1));
    // A line longer than the terminal would wrap, and "\r" would no longer return to its start.
    winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        line = SafeText::fitted(line, size.ws_col - 1);
    const QByteArray bytes = TerminalText::encoded(line);
    std::fprintf(stderr, "\r\033[K%s", bytes.constData());
    std::fflush(stderr);
}
