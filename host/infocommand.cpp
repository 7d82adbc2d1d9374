// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "infocommand.h"

#include "agentloader.h"
#include "agentsearch.h"
#include "options.h"
#include "output.h"
#include "safetext.h"

#include "searchagentinterface.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// A text of the agent's, which may quote a server, for a terminal.
QString quoted(const QString &text)
{
    return text.isNull() ? QStringLiteral("none") : QLatin1Char('"') + SafeText::visible(text) + QLatin1Char('"');
}

} // namespace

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
        const auto text = [](const QString &value) { return value.isNull() ? QJsonValue() : QJsonValue(value); };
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
    QTextStream(&text) << "File:           " << loader.fileName() << '\n'
                       << "IID:            " << loader.iid() << '\n'
                       << "Class name:     " << loader.className() << '\n'
                       << "Keys:           "
                       << (keys.isEmpty() ? QStringLiteral("(none)") : keys.join(QStringLiteral(", "))) << '\n'
                       << "Name:           " << quoted(agent->name()) << '\n'
                       << "Identifier:     " << quoted(agent->identifier()) << '\n'
                       << "Short name:     " << quoted(agent->shortName()) << '\n'
                       << "Colour:         " << colour.name(QColor::HexArgb) << " (red " << colour.red()
                       << ", green " << colour.green() << ", blue " << colour.blue() << ", alpha "
                       << colour.alpha() << ")\n"
                       << "Auxiliary text: " << quoted(agent->auxiliaryText()) << '\n'
                       << "Auxiliary flag: " << (agent->auxiliaryFlag() ? "true" : "false") << '\n'
                       << "Last error:     " << quoted(agent->lastError()) << '\n';
    return print(text.toUtf8(), Success);
}
