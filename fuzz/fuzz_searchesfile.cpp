// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any bytes as a file of watched searches: every search it accepts is an http or https
// address with a host and reads at least one page, and the line the file would keep of it
// reads back as the same search; a file holding a NUL byte is refused; every refusal names
// its line.

#include "watch/searchesfile.h"

#include <QBuffer>
#include <QRegularExpression>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    QList<WatchedSearch> searches;
    QString error;
    const bool read = readSearches(file, QStringLiteral("searches"), 1, &searches, &error);
    if (read) {
        if (bytes.contains('\0') || !error.isEmpty())
            std::abort();
        for (const WatchedSearch &search : searches) {
            const QString scheme = search.url.scheme();
            if (!search.url.isValid() || search.url.host().isEmpty()
                || (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || search.pages < 1)
                std::abort();
        }
        if (searches.size() > bytes.count('\n') + 1)
            std::abort();
        for (const WatchedSearch &search : searches) {
            QByteArray line = SearchesFile::line(search).toUtf8();
            if (line.size() > MaxSearchLineBytes)
                continue;
            QBuffer again(&line);
            again.open(QIODevice::ReadOnly);
            QList<WatchedSearch> back;
            if (!readSearches(again, QStringLiteral("again"), 1, &back, &error) || back.size() != 1
                || back.first().url != search.url || back.first().name != search.name || back.first().pages != search.pages
                || !(back.first().filter == search.filter))
                std::abort();
        }
    } else {
        static const QRegularExpression where(QStringLiteral("^searches:[1-9][0-9]*: "));
        if (!where.match(error).hasMatch())
            std::abort();
    }
    return 0;
}
