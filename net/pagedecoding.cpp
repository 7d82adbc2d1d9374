// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "pagedecoding.h"

#include <QList>
#include <QSet>
#include <QTextCodec>

#include <cctype>

namespace {

// A codec name as Qt matches it: only its letters and digits count, in lower case, up to
// the end of the C string Qt would see.
QByteArray comparable(const QByteArray &name)
{
    QByteArray key;
    for (const char *c = name.constData(); *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 128 && std::isalnum(u))
            key += char(std::tolower(u));
    }
    return key;
}

bool listBuilt = false;

// Everything Qt lists: its own codecs and those the system's ICU can actually open, each
// under its name and aliases. The list does not change while the process runs. Building
// it asks ICU about every converter it has, which costs a process's first page more than
// a millisecond, so it is built only for a name that is not one of those below.
const QSet<QByteArray> &listedNames()
{
    static const QSet<QByteArray> names = [] {
        listBuilt = true;
        QSet<QByteArray> set;
        const QList<QByteArray> available = QTextCodec::availableCodecs();
        for (const QByteArray &name : available)
            set.insert(comparable(name));
        set.remove(QByteArray());
        return set;
    }();
    return names;
}

// The names nearly every page declares, as comparable() gives them: UTF-8 and Latin-1,
// Qt's own codecs, which Qt lists under these names everywhere.
bool isCommonName(const QByteArray &key)
{
    for (const char *common : {"utf8", "iso88591", "latin1"}) {
        if (key == common)
            return true;
    }
    return false;
}

} // namespace

bool codecListIsBuilt()
{
    return listBuilt;
}

QByteArray charsetOfContentType(const QByteArray &contentType)
{
    const QList<QByteArray> parameters = contentType.split(';');
    for (int i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters.at(i).trimmed();
        const int equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\''))
            && value.endsWith(value.at(0)))
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return QByteArray();
}

QByteArray charsetOfMarkup(const QByteArray &body)
{
    const QByteArray header = body.left(CharsetDeclarationBytes).toLower();
    const int meta = header.indexOf("meta ");
    if (meta < 0)
        return QByteArray();
    const int charset = header.indexOf("charset=", meta);
    if (charset < 0)
        return QByteArray();
    const int from = charset + int(qstrlen("charset="));
    for (int to = from + 1; to < header.size(); ++to) {
        const char c = header.at(to);
        if (c == '"' || c == '\'' || c == '>') {
            const QByteArray name = header.mid(from, to - from);
            // ICU would take "unicode" for UTF-16; pages that say it mean UTF-8.
            return name == "unicode" ? QByteArray("UTF-8") : name;
        }
    }
    return QByteArray();
}

QTextCodec *listedCodec(const QByteArray &name)
{
    const QByteArray key = comparable(name);
    if (key.isEmpty() || (!isCommonName(key) && !listedNames().contains(key)))
        return nullptr;
    return QTextCodec::codecForName(name);
}

QTextCodec *codecForPage(const QByteArray &body, const QByteArray &contentType)
{
    if (QTextCodec *codec = QTextCodec::codecForUtfText(body, nullptr))
        return codec;
    const QByteArray declared = charsetOfContentType(contentType);
    if (QTextCodec *codec = declared.isEmpty() ? nullptr : listedCodec(declared))
        return codec;
    const QByteArray own = charsetOfMarkup(body);
    return own.isNull() ? nullptr : listedCodec(own);
}

QString withoutLoneSurrogates(const QString &text)
{
    QString mended;
    const int size = int(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (mended.isNull())
            mended = text;
        mended[i] = QChar(QChar::ReplacementCharacter);
    }
    return mended.isNull() ? text : mended;
}

QString decodePage(const QByteArray &body, const QByteArray &contentType)
{
    QTextCodec *codec = codecForPage(body, contentType);
    const QString text = codec ? withoutLoneSurrogates(codec->toUnicode(body))
                               : QString::fromLatin1(body.constData(), body.size());
    // Not a QStringLiteral: its data would live in this library, which may be unloaded.
    return text.isNull() ? QString(QLatin1String("")) : text;
}
