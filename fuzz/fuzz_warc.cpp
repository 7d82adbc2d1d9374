// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// Any bytes as a capture the replay reads (a bug reporter's WARC file): reading its records,
// their answers and bodies never fails but by saying so. And the same bytes as a page's
// body written by --save-pages, plain and gzipped: read back, the one response holds them
// whole, under its digest.

#include "output/warcfile.h"
#include "warcreader.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QList<WarcRecord> records;
    QString error;
    if (readWarc(bytes, &records, &error)) {
        for (const WarcRecord &record : qAsConst(records)) {
            HttpAnswer answer;
            if (readAnswer(record.block, &answer))
                decodedBody(answer);
            record.target();
        }
    } else if (error.isEmpty()) {
        std::abort();
    }

    for (const bool gzipped : {false, true}) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        WarcFile warc(file, gzipped);
        const KeptPage page{QUrl(QStringLiteral("https://www.zettelbord.de/s/fahrrad/k0?p=2")), QDateTime::currentDateTimeUtc(),
                            "GET /s/fahrrad/k0?p=2 HTTP/1.1\r\nHost: www.zettelbord.de\r\n\r\n",
                            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(bytes.size())
                                + "\r\n\r\n",
                            bytes};
        if (!warc.writeInfo(QStringLiteral("capture.warc"), QStringLiteral("fuzz")) || !warc.writePage(page))
            std::abort();
        QList<WarcRecord> back;
        if (!readWarc(file.data(), &back, &error) || back.size() != 3 || back.at(2).type() != "response")
            std::abort();
        HttpAnswer answer;
        if (!readAnswer(back.at(2).block, &answer) || answer.status != 200 || answer.body != bytes
            || back.at(2).field("WARC-Payload-Digest") != WarcFile::digestOf(bytes) || back.at(2).target() != page.url)
            std::abort();
    }
    return 0;
}
