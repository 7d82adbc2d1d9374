// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
#include "agenttext.h"

#include <QLocale>

namespace {

// The catalogue of the search running on this thread; a plain pointer, so that a thread
// keeps nothing of the plugin once its searches are done.
thread_local const QTranslator *open = nullptr;

} // namespace

namespace AgentText {

QString translate(const char *context, const char *source)
{
    if (open) {
        const QString translated = open->translate(context, source);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}

QString filled(const QString &pattern, const QStringList &values)
{
    QString result;
    result.reserve(pattern.size());
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const int place = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (c == QLatin1Char('%') && place >= 1 && place <= values.size()) {
            result += values.at(place - 1);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString Catalogue::folder()
{
    return QStringLiteral(":/zettelbord/translations");
}

Catalogue::Catalogue(const QLocale &locale)
    : previous(open)
{
    // zettelbord_de.qm for German, whatever the country; English (the texts themselves)
    // where there is none.
    if (translator.load(locale, QStringLiteral("zettelbord"), QStringLiteral("_"), folder()))
        open = &translator;
    else
        open = nullptr;
}

Catalogue::~Catalogue()
{
    open = previous;
}

} // namespace AgentText
