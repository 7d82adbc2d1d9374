// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "infocommand.h"

#include "agentloader.h"
#include "agentsearch.h"
#include "options.h"
#include "output.h"
#include "safetext.h"
#include "terminaltext.h"

#include "searchagentinterface.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(infocommand)
};

// A text of the agent's, which may quote a server, for a terminal.
QString quoted(const QString &text)
{
    // Keeps null and empty apart: null shows as the word none without quotes, an empty text as "".
    // The JSON output makes the same distinction in its own way.
    return text.isNull() ? Text::tr("none") : QLatin1Char('"') + SafeText::visible(text) + QLatin1Char('"');
}

} // namespace

// Reads the plugin's metadata first and asks for the agent after that; if either step fails, the
// loader's error is reported and nothing about the agent is printed.
int infoCommand(const Options &options)
{
    if (!pluginExists(options))
        return UsageError;
    AgentLoader loader(options.pluginFile);
    if (!loader.readMetaData())
        return fail(loader.error());
    const SearchAgentInterface *agent = loader.agent();
    if (!agent)
        return fail(loader.error());

    const QStringList keys = loader.keys();
    const QColor colour = agent->color();
    if (options.format == QLatin1String("json")) {
        // QJsonValue made from a null QString would be an empty string, so null is mapped to a
        // JSON null explicitly and stays distinct from "".
        const auto text = [](const QString &value) { return value.isNull() ? QJsonValue() : QJsonValue(value); };
        // The agent's texts go in unaltered, since JSON does its own escaping; quoted() is for the
        // terminal form below. HexArgb writes the alpha first, as #AARRGGBB.
        const QJsonObject object{
            {QStringLiteral("file"), loader.fileName()},
            {QStringLiteral("iid"), loader.iid()},
            {QStringLiteral("className"), loader.className()},
            {QStringLiteral("keys"), QJsonArray::fromStringList(keys)},
            {QStringLiteral("name"), text(agent->name())},
            {QStringLiteral("identifier"), text(agent->identifier())},
            {QStringLiteral("shortName"), text(agent->shortName())},
            {QStringLiteral("color"), colour.name(QColor::HexArgb)},
            {QStringLiteral("auxiliaryText"), text(agent->auxiliaryText())},
            {QStringLiteral("auxiliaryFlag"), agent->auxiliaryFlag()},
            {QStringLiteral("lastError"), text(agent->lastError())},
        };
        return print(QJsonDocument(object).toJson(QJsonDocument::Indented), Success);
    }
    QString text;
    // The labels in the user's language, lined up by the widest.
    const QList<QPair<QString, QString>> lines = {
        {Text::tr("File:"), loader.fileName()},
        {Text::tr("IID:"), loader.iid()},
        {Text::tr("Class name:"), loader.className()},
        {Text::tr("Keys:"), keys.isEmpty() ? Text::tr("(none)") : keys.join(QStringLiteral(", "))},
        {Text::tr("Name:"), quoted(agent->name())},
        {Text::tr("Identifier:"), quoted(agent->identifier())},
        {Text::tr("Short name:"), quoted(agent->shortName())},
        {Text::tr("Colour:"), Text::tr("%1 (red %2, green %3, blue %4, alpha %5)")
                                  .arg(colour.name(QColor::HexArgb))
                                  .arg(colour.red())
                                  .arg(colour.green())
                                  .arg(colour.blue())
                                  .arg(colour.alpha())},
        {Text::tr("Auxiliary text:"), quoted(agent->auxiliaryText())},
        {Text::tr("Auxiliary flag:"), agent->auxiliaryFlag() ? QStringLiteral("true") : QStringLiteral("false")},
        {Text::tr("Last error:"), quoted(agent->lastError())},
    };
    // Measured in terminal cells, not characters, because a translated label may hold characters
    // that take two cells or none.
    int width = 0;
    for (const auto &line : lines)
        width = qMax(width, SafeText::cells(line.first));
    // leftJustified counts characters, so the difference between characters and cells is added to
    // its width. With width 15, a plain label of 5 is padded to 16. One of 3 characters in 6 cells
    // is padded to 16 + 3 - 6 = 13 characters: 10 spaces, again 16 cells. The extra 1 keeps a
    // space after the widest label.
    for (const auto &line : lines)
        text += line.first.leftJustified(width + 1 + line.first.size() - SafeText::cells(line.first)) + line.second
                + QLatin1Char('\n');
    return print(TerminalText::encoded(text), Success);
}
