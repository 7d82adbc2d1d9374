// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "cli/sharedoptions.h"

#include "agent/defaultplugin.h"
#include "agent/retries.h"
#include "cli/commandline.h"
#include "cli/values.h"
#include "output/output.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    // The macro gives Text a static tr() with the translation context "sharedoptions".
    // Translations are looked up under that context, so renaming it would leave the existing ones
    // unfound.
    Q_DECLARE_TR_FUNCTIONS(sharedoptions)
};

// The option names stand here once, without dashes, for the functions that declare an option and
// those that read it, so that the two cannot come to differ.
const QString Plugin = QStringLiteral("plugin");
const QString CaCert = QStringLiteral("ca-cert");
const QString MaxTime = QStringLiteral("max-time");
const QString Quiet = QStringLiteral("quiet");
const QString Verbose = QStringLiteral("verbose");
const QString Pages = QStringLiteral("pages");
const QString Format = QStringLiteral("format");
const QString Retry = QStringLiteral("retry");
const QString SavePages = QStringLiteral("save-pages");

} // namespace

QCommandLineOption SharedOptions::plugin()
{
    // The last part names the option's value. Qt takes an option without a value name for a plain
    // switch.
    return {Plugin, Text::tr("Use the agent in FILE instead of the one built with this program."),
            ValueName::file()};
}

QCommandLineOption SharedOptions::caCert()
{
    return {CaCert, Text::tr("Also trust the certificates in FILE (PEM); repeatable."), ValueName::file()};
}

QCommandLineOption SharedOptions::maxTime()
{
    return {MaxTime,
            Text::tr("End the search (watch: the run) after SECONDS; the ads of the pages that came whole are "
                     "printed, and the exit status is 1."),
            ValueName::seconds()};
}

QCommandLineOption SharedOptions::quiet()
{
    return {{QStringLiteral("q"), Quiet},
            Text::tr("Nothing on stderr when all goes well: no log line, no progress line. Failures are still "
                     "said.")};
}

QCommandLineOption SharedOptions::verbose()
{
    // -v is --verbose, as in curl; the version is -V, as there.
    return {{QStringLiteral("v"), Verbose},
            Text::tr("Show the agent's info and debug lines (its \"loaded\" line among them) and Qt's own "
                     "warnings.")};
}

QCommandLineOption SharedOptions::pages()
{
    // The default "1" is an option value like any other, so readPages can parse it without asking
    // whether --pages was given. A command that must keep an earlier count has to ask isSet first,
    // as watch edit does.
    return {Pages, Text::tr("Read at most N result pages (default 1)."), QStringLiteral("N"), QStringLiteral("1")};
}

QCommandLineOption SharedOptions::raw()
{
    return {QStringLiteral("raw"), Text::tr("Print title, description and location as the agent gives them, "
                                            "character references (&amp;) and all.")};
}

QCommandLineOption SharedOptions::noLinks()
{
    return {QStringLiteral("no-links"),
            Text::tr("No links in the table on a terminal; each ad's address stands on a line of its own when the "
                     "Address column does not fit (as with TERM=dumb or linux).")};
}

QCommandLineOption SharedOptions::savePages()
{
    return {SavePages,
            Text::tr("Write the pages the search read, as the site sent them, to FILE as a WARC file (gzipped "
                     "when FILE ends in .gz): what a bug report about a page the agent misreads needs. No "
                     "password of the address and no cookie is written."),
            ValueName::file()};
}

QCommandLineOption SharedOptions::retry(int defaultCount)
{
    // defaultCount goes into both the help text and the default value, so the two agree: with 2,
    // the help says "default 2" and readAgent reads "2" when --retry is not given.
    return {Retry,
            Text::tr("Run a search again, up to N times (default %1), when it failed in a way that may pass: a "
                     "connection error, a timeout, 429, 502, 503 or 504. Waits as the site asks (Retry-After) or "
                     "1, 2, 4 ... seconds; never past --max-time.")
                .arg(defaultCount),
            QStringLiteral("N"), QString::number(defaultCount)};
}

QCommandLineOption SharedOptions::format(const QStringList &formats)
{
    // The comparison covers the whole list, order included. Any list other than recordFormats()
    // gets the shorter text, so a third set of formats needs a text of its own here.
    const QString text = formats == recordFormats()
                             ? Text::tr("Print a table (default), json, jsonl (an object a line) or csv.")
                             : Text::tr("Print a table (default) or json.");
    // "table" must stay in each list of formats: readFormat checks the default as it does a given
    // value, and would refuse a command line without --format.
    return {Format, text, ValueName::format(), QStringLiteral("table")};
}

QStringList SharedOptions::recordFormats()
{
    return {QStringLiteral("table"), QStringLiteral("json"), QStringLiteral("jsonl"), QStringLiteral("csv")};
}

QStringList SharedOptions::reportFormats()
{
    return {QStringLiteral("table"), QStringLiteral("json")};
}

// The answer depends on -q alone, while -v alone decides about the messages. With both given it
// returns true and still shows Qt's messages.
bool SharedOptions::quiet(const CommandLine &line)
{
    const bool quiet = line.isSet(Quiet);
    // The agent's info lines and Qt's own warnings only with -v: a person at a terminal
    // has no more use for them than cron has.
    if (line.isSet(Verbose))
        showQtMessages();
    else
        keepQuiet(true);
    return quiet;
}

bool SharedOptions::readAgent(const CommandLine &line, const QString &pluginArgument, AgentOptions *options,
                              QString *error)
{
    // Neither place wins over the other: two names for the agent are an error, even when both name
    // the same file.
    if (!pluginArgument.isEmpty() && line.isSet(Plugin)) {
        *error = Text::tr("the agent is named twice, as PLUGIN and with --plugin; %1").arg(line.usageError());
        return false;
    }
    // An empty file name here means that neither place named an agent. defaultPlugin has to be set
    // from it before the default path is filled in; afterwards it would be false in that case too.
    options->pluginFile = !pluginArgument.isEmpty() ? pluginArgument : line.value(Plugin);
    options->defaultPlugin = options->pluginFile.isEmpty();
    if (options->defaultPlugin)
        options->pluginFile = defaultPluginFile();
    options->caCertificates = line.values(CaCert);
    // This call also switches the messages on or off for the whole program, so it matters even to
    // a caller that does not look at options->quiet.
    options->quiet = quiet(line);
    // takes() asks whether the command declared the option, not whether the user gave it. A
    // command without --retry keeps the retries that AgentOptions came with; for the others, the
    // default count passes the same range check as a given one.
    if (line.takes(Retry) && !wholeNumber(Retry, line.value(Retry), 0, Retries::MaxRetries, &options->retries, error))
        return false;
    if (line.takes(SavePages)) {
        // An empty name stands for "save nothing", so an empty value given on purpose has to be
        // told apart by isSet and refused.
        options->savePagesFile = line.value(SavePages);
        if (line.isSet(SavePages) && options->savePagesFile.isEmpty()) {
            *error = Text::tr("--save-pages: no file named");
            return false;
        }
    }
    // The text is kept beside the parsed limit. This check returns directly, so a step added below
    // it would be skipped whenever --max-time is given.
    if (line.isSet(MaxTime)) {
        options->maxTimeText = line.value(MaxTime);
        return timeLimit(MaxTime, options->maxTimeText, &options->maxTime, error);
    }
    return true;
}

bool SharedOptions::readFormat(const CommandLine &line, const QStringList &formats, const QString &forWhat,
                               QString *format, QString *error)
{
    *format = line.value(Format);
    // The match is exact: "JSON" is refused where "json" is listed. *format is already set by
    // then, so it holds the refused word when this returns false.
    if (formats.contains(*format))
        return true;
    *error = Text::tr("--format: must be %1 for %2, not %3").arg(formats.join(QStringLiteral(", ")), forWhat, *format);
    return false;
}

bool SharedOptions::readPages(const CommandLine &line, int *pages, QString *error)
{
    // "0" is refused as out of range and "2.5" as not a whole number.
    return wholeNumber(Pages, line.value(Pages), 1, INT_MAX, pages, error);
}

QList<QCommandLineOption> SharedOptions::searching(const QStringList &formats)
{
    return {plugin(), quiet(), verbose(), pages(), format(formats), caCert(), maxTime()};
}

bool SharedOptions::readSearchArguments(const CommandLine &line, const QStringList &formats, SearchArguments *arguments,
                                        QString *error)
{
    QStringList given = line.positionalArguments();
    // "search PLUGIN" lacks its URL: say how the command goes, not that a file is no address.
    const bool urlMissing = given.size() == 1 && QFileInfo::exists(given.first()) && QUrl(given.first()).scheme().isEmpty();
    // One or two arguments pass, except a single one that names an existing file and has no
    // scheme, such as "./agent.so".
    if (given.isEmpty() || given.size() > 2 || urlMissing) {
        // Which argument is wrong, then how the command goes.
        const QString what = given.size() > 2 ? Text::tr("more than a plugin and an address given")
                             : urlMissing     ? Text::tr("no URL given, only the plugin %1").arg(given.first())
                                              : Text::tr("no URL given: the address of a search-results page");
        *error = what + QStringLiteral("; ") + line.usageError();
        return false;
    }
    // The address is the last argument in both forms. Once it is taken off, given holds the plugin
    // or nothing, and value(0) is then an empty string, which sends readAgent on to --plugin or
    // the default.
    const QString address = given.takeLast();
    // The chain stops at the first check that fails, so error tells of that one, and the fields
    // after it are not filled in. Use arguments only when this returns true.
    return readAgent(line, given.value(0), &arguments->agent, error)
           && webAddress(address, &arguments->startUrl, error)
           && readFormat(line, formats, line.name(), &arguments->format, error)
           && readPages(line, &arguments->pages, error);
}
