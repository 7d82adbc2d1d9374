// SPDX-License-Identifier: MIT

#include "progressline.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Shows a spinner, a text and the elapsed seconds on one stderr line, which a timer redraws while
// the event loop runs and the destructor erases.
constexpr int TickMilliseconds = 100;
const char *const Spinner[] = {"|", "/", "-", "\\"};

} // namespace

ProgressLine::ProgressLine(const QString &what)
    : what(what)
    , shown(isatty(STDERR_FILENO))
{
    if (!shown)
        return;
    clock.start();
    ticker.setInterval(TickMilliseconds);
    QObject::connect(&ticker, &QTimer::timeout, [this] { draw(); });
    ticker.start();
    // The first tick comes only after 100 ms; this shows the line at once.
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
    const QByteArray line = QStringLiteral("%1 %2 (%3 s)")
                                .arg(QLatin1String(Spinner[frame++ % 4]), what)
                                .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1)
                                .toLocal8Bit();
    // Passed as an argument, so a percent sign in the text is not read as a format.
    std::fprintf(stderr, "\r\033[K%s", line.constData());
    std::fflush(stderr);
}
