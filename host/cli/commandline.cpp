// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "cli/commandline.h"

#include "output/exitstatus.h"
#include "output/output.h"
#include "text/terminaltext.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(commandline)
};

} // namespace

QString asMessage(const QString &qtText)
{
    QString text = qtText.trimmed();
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.size() > 1 && text.at(0).isUpper() && text.at(1).isLower())
        text[0] = text.at(0).toLower();
    if (QLocale().language() == QLocale::German)
        text.replace(QRegularExpression(QStringLiteral("'([^']*)'")), QStringLiteral("\u201e\\1\u201c"));
    return text;
}

CommandLine::CommandLine(const QString &name, const QString &usage, const QString &description)
    : command(name), usage(usage)
{
    parser.setApplicationDescription(description);
    for (const QString &helpName : parser.addHelpOption().names())
        names << helpName;
    // Qt 5.15 and 6 add --help-all with --help.
    names << QStringLiteral("help-all");
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    parser.addOption(option);
    names << option.names();
    options << option;
}

void CommandLine::addOptions(const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &option : options)
        addOption(option);
}

std::optional<int> CommandLine::parse(const QStringList &arguments)
{
    if (!parser.parse(arguments)) {
        // Qt's "Unknown option 'status'." or "Missing value after '--pages'.", and where to look,
        // as every other message says it: in lower case, and in German with „…“.
        say(Text::tr("%1; try '%2 %3 --help'")
                .arg(asMessage(parser.errorText()), QCoreApplication::applicationName(), command));
        return UsageError;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt's own help, with the options that every Qt program takes; it exits.
        parser.process(arguments);
    }
    if (parser.isSet(QStringLiteral("help")))
        return print(TerminalText::encoded(helpText()), Success);
    return std::nullopt;
}

std::optional<int> CommandLine::parseOptionsOnly(const QStringList &arguments)
{
    if (const auto done = parse(arguments))
        return done;
    if (!positionalArguments().isEmpty())
        return fail(usageError());
    return std::nullopt;
}

bool CommandLine::takes(const QString &name) const
{
    return names.contains(name);
}

bool CommandLine::isSet(const QString &name) const
{
    return takes(name) && parser.isSet(name);
}

QString CommandLine::value(const QString &name) const
{
    return takes(name) ? parser.value(name) : QString();
}

QStringList CommandLine::values(const QString &name) const
{
    return takes(name) ? parser.values(name) : QStringList();
}

QString CommandLine::helpText() const
{
    // Qt's first line is "Usage: PROGRAM [options]"; the command's own says more.
    QString text = parser.helpText();
    // The usage's words in the user's language, as the options' placeholders are.
    QString shownUsage = usage;
    shownUsage.replace(QLatin1String("[filter options]"), Text::tr("[filter options]"))
        .replace(QLatin1String("[options]"), Text::tr("[options]"))
        .replace(QLatin1String(" FILE"), QLatin1Char(' ') + ValueName::file())
        .replace(QLatin1String("NAME"), ValueName::name());
    // A usage of several lines goes on under its first word, however long "Usage: " is in
    // the user's language ("Aufruf: ").
    const QString prefix = Text::tr("Usage: ");
    shownUsage.replace(QLatin1Char('\n') + QString(int(QStringLiteral("Usage: ").size()), QLatin1Char(' ')),
                       QLatin1Char('\n') + QString(int(prefix.size()), QLatin1Char(' ')));
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 prefix + QCoreApplication::applicationName() + QLatin1Char(' ') + command + QLatin1Char(' ')
                     + shownUsage);
    return text;
}

QString CommandLine::usageError() const
{
    // The arguments as the help's usage line has them, before its "[options]".
    QString text = QCoreApplication::applicationName() + QLatin1Char(' ') + command + QLatin1Char(' ')
                   + usage.left(usage.indexOf(QLatin1String(" [options]")));
    for (const QCommandLineOption &option : options) {
        const QString name = option.names().constFirst();
        text += QStringLiteral(" [") + (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        if (!option.valueName().isEmpty())
            text += QLatin1Char(' ') + option.valueName();
        text += QLatin1Char(']');
    }
    return Text::tr("usage: %1").arg(text);
}

int firstWordIndex(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    QStringList valued;
    for (const QCommandLineOption &option : options) {
        if (!option.valueName().isEmpty())
            valued += option.names();
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == QLatin1String("--"))
            return i + 1 < arguments.size() ? i + 1 : -1;
        if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-"))
            return i;
        // "--plugin FILE" takes the next word; "--plugin=FILE" does not.
        if (!word.contains(QLatin1Char('=')) && valued.contains(word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1)))
            ++i;
    }
    return -1;
}

QString ValueName::file()
{
    return QCoreApplication::translate("valuename", "FILE");
}

QString ValueName::seconds()
{
    return QCoreApplication::translate("valuename", "SECONDS");
}

QString ValueName::days()
{
    return QCoreApplication::translate("valuename", "DAYS");
}

QString ValueName::command()
{
    return QCoreApplication::translate("valuename", "COMMAND");
}

QString ValueName::word()
{
    return QCoreApplication::translate("valuename", "WORD");
}

QString ValueName::name()
{
    return QCoreApplication::translate("valuename", "NAME");
}

QString ValueName::format()
{
    return QCoreApplication::translate("valuename", "FORMAT");
}
