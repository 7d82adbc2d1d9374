// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/searchesfile.h"

#include "cli/values.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <climits>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(searchesfile)
};

} // namespace

bool readSearches(const QString &file, int defaultPages, QList<WatchedSearch> *searches, QString *error)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = Text::tr("--searches: %1: %2").arg(file, input.errorString());
        return false;
    }
    return readSearches(input, file, defaultPages, searches, error);
}

bool readSearches(QIODevice &input, const QString &name, int defaultPages, QList<WatchedSearch> *searches,
                  QString *error)
{
    int lineNo = 0;
    while (!input.atEnd()) {
        ++lineNo;
        // At most MaxSearchLineBytes + 1 bytes: one more than a line may have.
        const QByteArray bytes = input.readLine(MaxSearchLineBytes + 2);
        if (bytes.size() > MaxSearchLineBytes && !bytes.endsWith('\n')) {
            *error = Text::tr("%1:%2: a line of more than %3 bytes, longer than any address; is it a file of "
                              "searches?")
                         .arg(name)
                         .arg(lineNo)
                         .arg(MaxSearchLineBytes);
            return false;
        }
        // Qt 5 reads a QByteArray's text only up to its first NUL: the rest of the line
        // would go unseen.
        if (bytes.contains('\0')) {
            *error = Text::tr("%1:%2: a NUL byte in the line; is it a file of searches?").arg(name).arg(lineNo);
            return false;
        }
        QString line = QString::fromUtf8(bytes.constData(), int(bytes.size()));
        const QRegularExpressionMatch comment = QRegularExpression(QStringLiteral("(^|\\s)#")).match(line);
        if (comment.hasMatch())
            line.truncate(comment.capturedStart());
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString where = QStringLiteral("%1:%2: ").arg(name).arg(lineNo);
        WatchedSearch search;
        search.pages = defaultPages;
        if (words.size() > 2) {
            *error = where + Text::tr("give an address and at most a page count, not \"%1\"").arg(line);
            return false;
        }
        if (!webAddress(words.first(), &search.url, error)
            || (words.size() == 2 && !wholeNumber(QStringLiteral("searches"), words.at(1), 1, INT_MAX, &search.pages, error))) {
            *error = where + *error;
            return false;
        }
        searches->append(search);
    }
    return true;
}
