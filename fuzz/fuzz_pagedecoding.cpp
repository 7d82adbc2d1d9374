// SPDX-License-Identifier: MIT
// A downloaded body and its Content-Type header, as any server may send them: the input's
// first line is the header value, the rest the body.

#include "pagedecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const int lineEnd = input.indexOf('\n');
    const QByteArray contentType = lineEnd < 0 ? QByteArray() : input.left(lineEnd);
    const QByteArray body = lineEnd < 0 ? input : input.mid(lineEnd + 1);
    if (decodePage(body, contentType).isNull())
        __builtin_trap();
    return 0;
}
