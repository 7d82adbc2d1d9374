// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "text/terminaltext.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>

namespace {

// The locale's charset, read once (Qt's application object has set the locale by then).
class LocaleCharset
{
public:
    LocaleCharset()
    {
        const QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toUpper();
        // Returning here leaves converter at -1, which encoded() takes to mean that the UTF-8 goes
        // out unchanged. The same holds for a charset that iconv does not know. "ANSI_X3.4-1968"
        // is the C library's name for ASCII.
        if (codeset == "UTF-8" || codeset == "UTF8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII"
            || codeset.isEmpty())
            return;
        converter = iconv_open(codeset.constData(), "UTF-8");
        if (converter == iconv_t(-1))
            return;
        singleByte = MB_CUR_MAX == 1;
    }
    ~LocaleCharset()
    {
        if (converter != iconv_t(-1))
            iconv_close(converter);
    }
    // A copy would close the same converter a second time.
    LocaleCharset(const LocaleCharset &) = delete;
    LocaleCharset &operator=(const LocaleCharset &) = delete;

    QByteArray encoded(const QString &text) const
    {
        const QByteArray utf8 = text.toUtf8();
        if (converter == iconv_t(-1))
            return utf8;
        QByteArray out;
        out.reserve(utf8.size());
        char *in = const_cast<char *>(utf8.constData());
        size_t inLeft = size_t(utf8.size());
        char buffer[4096];
        // The converter is shared by all calls, so it is set back to its initial state before each
        // text.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char *put = buffer;
            size_t room = sizeof buffer;
            const size_t done = iconv(converter, &in, &inLeft, &put, &room);
            out.append(buffer, int(put - buffer));
            // Either all input is converted and the loop ends, or the buffer was full: in and
            // inLeft have moved on, and the next round continues there.
            if (done != size_t(-1) || errno == E2BIG)
                continue;
            // A character the charset lacks (or, never from toUtf8(), a broken one): a '?'
            // for it, and on after its bytes.
            out += '?';
            // Skips the lead byte and its continuation bytes (10xxxxxx): a euro sign, E2 82 AC,
            // gives skip 3 and one '?', not three.
            size_t skip = 1;
            while (skip < inLeft && (uchar(in[skip]) & 0xc0) == 0x80)
                ++skip;
            in += skip;
            inLeft -= skip;
        }
        // A charset with shift states may need closing bytes to return to its initial state;
        // others add nothing here.
        char *put = buffer;
        size_t room = sizeof buffer;
        iconv(converter, nullptr, nullptr, &put, &room);
        out.append(buffer, int(put - buffer));
        // In a charset of several bytes these values can be part of a character, so they are
        // replaced in single-byte ones alone.
        if (singleByte) {
            for (char &byte : out) {
                if (uchar(byte) >= 0x80 && uchar(byte) <= 0x9f)
                    byte = '?';
            }
        }
        return out;
    }

private:
    iconv_t converter = iconv_t(-1);
    bool singleByte = false;
};

} // namespace

QByteArray TerminalText::encoded(const QString &text)
{
    static const LocaleCharset charset;
    return charset.encoded(text);
}
