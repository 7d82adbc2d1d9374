// SPDX-License-Identifier: MIT

#include "pagedecoding.h"

#include <QList>
#include <QTextCodec>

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

QString decodePage(const QByteArray &body, const QByteArray &contentType)
{
    QTextCodec *codec = QTextCodec::codecForUtfText(body, nullptr);
    if (!codec) {
        const QByteArray declared = charsetOfContentType(contentType);
        if (!declared.isEmpty())
            codec = QTextCodec::codecForName(declared);
    }
    if (!codec)
        codec = QTextCodec::codecForHtml(body, nullptr);

    const QString text = codec ? codec->toUnicode(body) : QString::fromLatin1(body.constData(), body.size());
    // Not a QStringLiteral: its data would live in this library, which may be unloaded.
    return text.isNull() ? QString(QLatin1String("")) : text;
}
