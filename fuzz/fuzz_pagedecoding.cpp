// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A downloaded body and its Content-Type header, as any server may send them: the input's
// first line is the header value, the rest the body. Decoding must give a text without an
// unpaired surrogate and write nothing to the log, and the page's own charset declaration
// must be read as Qt reads it.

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

// Every high surrogate followed by a low one, every low one preceded by a high one.
bool pairedSurrogates(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        const bool high = u >= 0xd800 && u <= 0xdbff;
        const bool low = u >= 0xdc00 && u <= 0xdfff;
        const ushort next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
        const ushort before = i > 0 ? text.at(i - 1).unicode() : 0;
        if ((high && !(next >= 0xdc00 && next <= 0xdfff)) || (low && !(before >= 0xd800 && before <= 0xdbff)))
            return false;
    }
    return true;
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
    if (text.isNull() || !pairedSurrogates(text))
        __builtin_trap();

    if (!QTextCodec::codecForUtfText(body, nullptr)) {
        const QByteArray declared = charsetOfMarkup(body);
        QTextCodec *ours = declared.isNull() ? nullptr : QTextCodec::codecForName(declared);
        if (ours != QTextCodec::codecForHtml(body, nullptr))
            __builtin_trap();
    }
    return 0;
}
