// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/failureparts.h"

#include "text/language.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(failureparts)
};

// These names are stored in the state and matched again by fromStored(), so they are not
// translated, and a changed name would no longer be recognised in states already written.
QString causeName(FailureParts::Cause cause)
{
    switch (cause) {
    case FailureParts::Cause::None:
        break;
    case FailureParts::Cause::Agent:
        return QStringLiteral("agent");
    case FailureParts::Cause::NoAdYet:
        return QStringLiteral("noAdYet");
    case FailureParts::Cause::NoAdWhereThereWere:
        return QStringLiteral("noAdWhereThereWere");
    }
    return QString();
}

} // namespace

// Notes the language spoken now, since said() may run later in another one.
FailureParts FailureParts::agent(const QString &text, int status)
{
    return {Cause::Agent, 0, status, text, Language::spoken()};
}

QString FailureParts::said() const
{
    switch (cause) {
    case Cause::None:
        break;
    case Cause::NoAdYet:
        return Text::tr("no ad on the page, in no run yet");
    case Cause::NoAdWhereThereWere:
        return Text::tr("no ad on the page, where the last whole run met %1").arg(ads);
    case Cause::Agent:
        // An empty language means it is unknown, as for the fallback of fromStored(); the text is
        // then said without naming one.
        if (language.isEmpty() || language == Language::spoken())
            return text;
        if (status > 0)
            return Text::tr("the server answered with status %1 (in the agent's words, in %2: %3)")
                .arg(QString::number(status), Language::nameOf(language), text);
        return Text::tr("in the agent's words, in %1: %2").arg(Language::nameOf(language), text);
    }
    return QString();
}

QString FailureParts::stored() const
{
    // No failure is stored as a null string. fromStored() would turn that into an Agent failure
    // with the fallback text, so a caller has to recognise it beforehand.
    if (isNone())
        return QString();
    QJsonObject object{{QStringLiteral("cause"), causeName(cause)}};
    if (cause == Cause::NoAdWhereThereWere)
        object.insert(QStringLiteral("ads"), ads);
    if (cause == Cause::Agent) {
        object.insert(QStringLiteral("text"), text);
        object.insert(QStringLiteral("language"), language);
        // Left out when the server sent none; fromStored() reads a missing status as 0 again.
        if (status > 0)
            object.insert(QStringLiteral("status"), status);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

FailureParts FailureParts::fromStored(const QString &stored, const QString &fallback)
{
    // Text that does not parse gives an empty object, which matches no cause below and ends at the
    // fallback.
    const QJsonObject object = QJsonDocument::fromJson(stored.toUtf8()).object();
    const QString cause = object.value(QStringLiteral("cause")).toString();
    if (cause == causeName(Cause::NoAdYet))
        return noAdYet();
    // Without a numeric count the sentence could not be said, so such an entry goes to the
    // fallback too.
    if (cause == causeName(Cause::NoAdWhereThereWere) && object.value(QStringLiteral("ads")).isDouble())
        return noAdWhereThereWere(object.value(QStringLiteral("ads")).toInt());
    if (cause == causeName(Cause::Agent) && object.value(QStringLiteral("text")).isString()) {
        const QString language = object.value(QStringLiteral("language")).toString();
        // A negative status becomes 0, and a language other than "de" or "en" becomes unknown, so
        // said() never has to name it.
        return {Cause::Agent, 0, qMax(0, object.value(QStringLiteral("status")).toInt()),
                object.value(QStringLiteral("text")).toString(),
                language == QLatin1String("de") || language == QLatin1String("en") ? language : QString()};
    }
    return {Cause::Agent, 0, 0, fallback, QString()};
}
