// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#ifndef PROGRESSLINE_H
#define PROGRESSLINE_H

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

// While it lives, when wanted and stderr is a terminal, keeps a line on stderr showing that
// the search is working, with a spinner and the time taken. The agent's search delivers
// this thread's events while it waits for the network, which is what keeps the line moving.
class ProgressLine
{
public:
    ProgressLine(const QString &what, bool wanted);
    ~ProgressLine();

private:
    Q_DISABLE_COPY(ProgressLine)
    void draw();

    const QString what;
    const bool shown;
    QElapsedTimer clock;
    QTimer ticker;
    int frame = 0;
};

#endif // PROGRESSLINE_H
