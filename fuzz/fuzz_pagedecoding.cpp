// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A downloaded body and its Content-Type header, as any server may send them: the input's
// first line is the header value, the rest the body. Decoding must give a text and write
// nothing to the log, and the page's own charset declaration must be read as Qt reads it.

#include "pagedecoding.h"

#include <QTextCodec>

#include <cstddef>
#include <cstdint>

namespace {

bool decoding = false;

// Qt's own lookups below may log; only a message written while the agent decodes counts.
void onMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
    if (decoding)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(onMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const int lineEnd = input.indexOf('\n');
    const QByteArray contentType = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    const QByteArray body = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    decoding = true;
    const QString text = decodePage(body, contentType);
    decoding = false;
    if (text.isNull())
        __builtin_trap();

    if (!QTextCodec::codecForUtfText(body, nullptr)) {
        const QByteArray declared = charsetOfMarkup(body);
        QTextCodec *ours = declared.isNull() ? nullptr : QTextCodec::codecForName(declared);
        if (ours != QTextCodec::codecForHtml(body, nullptr))
            __builtin_trap();
    }
    return 0;
}
