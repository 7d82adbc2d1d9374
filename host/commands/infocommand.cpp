// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/infocommand.h"

#include "agent/agentloader.h"
#include "agent/agentsearch.h"
#include "cli/commandline.h"
#include "cli/sharedoptions.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "text/safetext.h"
#include "text/terminaltext.h"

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
    // A null text and an empty one differ: null gives the word none without quotes, an empty text
    // gives a bare pair of quotes.
    return text.isNull() ? Text::tr("none") : QLatin1Char('"') + SafeText::visible(text) + QLatin1Char('"');
}

struct InfoOptions
{
    AgentOptions agent;
    QString format;
};

// Collects what the plugin file and its agent say of themselves and prints it as one JSON object
// or as a table of labelled lines. No search is run.
int showInfo(const InfoOptions &options)
{
    if (!pluginExists(options.agent))
        return UsageError;
    AgentLoader loader(options.agent.pluginFile);
    // The metadata comes before the object: when it cannot be read, the command ends without
    // asking agent() for one.
    if (!loader.readMetaData())
        return fail(loader.error());
    // The pointer comes from loader and is not deleted here. It is used only inside this function,
    // while loader lives.
    const SearchAgentInterface *agent = loader.agent();
    if (!agent)
        return fail(loader.error());

    const QStringList keys = loader.keys();
    // Both outputs write the colour as HexArgb, with alpha in front: opaque red is #ffff0000.
    const QColor colour = agent->color();
    if (options.format == QLatin1String("json")) {
        // Keeps null and empty apart, as quoted() does for the table: a null text becomes JSON
        // null, an empty one an empty string.
        const auto text = [](const QString &value) { return value.isNull() ? QJsonValue() : QJsonValue(value); };
        // QJsonObject keeps its keys sorted, so the output is in alphabetical order, whatever the
        // order here. The keys are what scripts read, so they are not translated, unlike the
        // table's labels.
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
        {Text::tr("Auxiliary flag:"), agent->auxiliaryFlag() ? Text::tr("true") : Text::tr("false")},
        {Text::tr("Last error:"), quoted(agent->lastError())},
    };
    // The width is counted in terminal cells, not in characters, because a translated label may
    // hold characters that are two cells wide.
    int width = 0;
    for (const auto &line : lines)
        width = qMax(width, SafeText::cells(line.first));
    // leftJustified counts characters, so the difference between characters and cells is added to
    // its target. With a width of 15, "File:" is filled to 16 characters. A label of 3 characters
    // and 6 cells is filled to 16 + 3 - 6 = 13 characters: 6 cells of label and 10 spaces, again
    // 16 cells.
    for (const auto &line : lines)
        text += line.first.leftJustified(width + 1 + line.first.size() - SafeText::cells(line.first)) + line.second
                + QLatin1Char('\n');
    return print(TerminalText::encoded(text), Success);
}

} // namespace

int infoCommand(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("info"), QStringLiteral("[PLUGIN] [options]"),
                     Text::tr("Prints the plugin's metadata (read without creating its object), then the\n"
                              "agent's identity values."));
    line.addOptions({SharedOptions::plugin(), SharedOptions::format(SharedOptions::reportFormats()),
                     SharedOptions::quiet(), SharedOptions::verbose()});
    if (const auto done = line.parse(arguments))
        return *done;
    // The plugin is optional, so no argument is fine and only a second one is an error.
    if (line.positionalArguments().size() > 1)
        return fail(line.usageError());
    InfoOptions options;
    QString error;
    // value(0) is an empty string when no argument was given, and readAgent then turns to --plugin
    // or the default agent. It also applies -q and -v, so the messages are set before the plugin
    // is loaded in showInfo.
    if (!SharedOptions::readAgent(line, line.positionalArguments().value(0), &options.agent, &error)
        || !SharedOptions::readFormat(line, SharedOptions::reportFormats(), QStringLiteral("info"), &options.format,
                                      &error))
        return fail(error);
    return showInfo(options);
}
