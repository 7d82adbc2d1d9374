// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/savedsearchcommands.h"

#include "cli/commandline.h"
#include "cli/exitstatus.h"
#include "cli/filteroptions.h"
#include "cli/sharedoptions.h"
#include "cli/values.h"
#include "output/output.h"
#include "text/safetext.h"
#include "text/terminaltext.h"
#include "watch/searchesfile.h"
#include "watch/watchrun.h"
#include "watch/watchstate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(savedsearchcommands)
};

const QString Searches = QStringLiteral("searches");
const QString State = QStringLiteral("state");
const QString Name = QStringLiteral("name");

QCommandLineOption searchesOption()
{
    return {Searches, Text::tr("The file of saved searches (default: %1).").arg(shownDefaultSearchesFile()),
            ValueName::file()};
}

// The file of saved searches, read; false after saying why not.
bool loadSearches(const CommandLine &line, SearchesFile *file)
{
    QString error;
    const QString name = searchesFileOf(line.isSet(Searches) ? line.value(Searches) : QString(), &error);
    if (name.isNull()) {
        fail(error);
        return false;
    }
    if (!file->load(name, 1, &error)) {
        fail(error);
        return false;
    }
    for (const QString &problem : file->repeatedLines())
        say(problem);
    return true;
}

int add(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch add"), QStringLiteral("URL [options]"),
                     Text::tr("Saves the search from the results page at URL, with its name, pages and filter, for\n"
                              "\"%1 watch\" to run. Its first run remembers the ads it meets; later runs\n"
                              "report what is new, or cheaper.")
                         .arg(programName()));
    line.addOptions({{Name, Text::tr("Call the search NAME in notices, lists and watch remove."), ValueName::name()},
                     SharedOptions::pages(), searchesOption(), SharedOptions::quiet()});
    line.addOptions(FilterOptions::options());
    if (const auto done = line.parse(arguments))
        return *done;
    if (line.positionalArguments().size() != 1)
        return fail(line.usageError());
    WatchedSearch search;
    QString error;
    if (!webAddress(line.positionalArguments().constFirst(), &search.url, &error)
        || !SharedOptions::readPages(line, &search.pages, &error)
        || (line.isSet(Name) && !searchName(line.value(Name), &error))
        || !FilterOptions::read(line, &search.filter, &error))
        return fail(error);
    search.name = line.value(Name);
    SearchesFile file;
    if (!loadSearches(line, &file))
        return UsageError;
    if (!file.add(search, &error))
        return fail(error);
    if (!file.save(&error))
        return fail(error);
    if (!line.isSet(QStringLiteral("quiet")))
        say(Text::tr("saved \"%1\" in %2; the next '%3 watch' remembers its ads, and later runs report what is new")
                .arg(SafeText::visible(search.shownName()), file.fileName(), programName()));
    return Success;
}

int remove(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch remove"), QStringLiteral("NAME|URL [options]"),
                     Text::tr("Removes the saved search of that name or address, and forgets the ads it met\n"
                              "(those that other searches met too stay theirs)."));
    line.addOptions({searchesOption(),
                     {State, Text::tr("The state that forgets its ads (default: the one watch uses)."),
                      ValueName::file()},
                     SharedOptions::quiet()});
    if (const auto done = line.parse(arguments))
        return *done;
    if (line.positionalArguments().size() != 1)
        return fail(line.usageError());
    SearchesFile file;
    if (!loadSearches(line, &file))
        return UsageError;
    const QString wanted = line.positionalArguments().constFirst();
    const int index = file.find(wanted);
    if (index < 0)
        return fail(Text::tr("%1: no saved search is called or found at \"%2\"; '%3 watch list' shows them")
                        .arg(file.fileName(), SafeText::visible(SafeText::bounded(wanted)), programName()));
    const WatchedSearch search = file.searches().at(index);
    file.remove(index);
    QString error;
    if (!file.save(&error))
        return fail(error);
    // The file first: a state that cannot forget now lets the ads go with --forget-after,
    // while a search forgotten but still saved would take its next run's news for its first.
    const QString stateFile = line.isSet(State) ? line.value(State) : WatchState::defaultFile();
    if (!stateFile.isNull() && QFileInfo::exists(stateFile)) {
        WatchState state;
        if (!state.open(stateFile, false, &error) || state.begin([] {}, &error) != WatchState::Begin::Begun
            || !state.forgetSearch(watchKey(search.url)) || !state.commit(&error)) {
            say(Text::tr("removed \"%1\" from %2, but its ads stay in %3 until --forget-after lets them go: %4")
                    .arg(SafeText::visible(search.shownName()), file.fileName(), stateFile,
                         error.isEmpty() ? state.lastError() : error));
            return SearchFailed;
        }
    }
    if (!line.isSet(QStringLiteral("quiet")))
        say(Text::tr("removed \"%1\" from %2").arg(SafeText::visible(search.shownName()), file.fileName()));
    return Success;
}

int list(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch list"), QStringLiteral("[options]"),
                     Text::tr("Lists the saved searches: name, pages, filter and address."));
    line.addOptions({searchesOption(), SharedOptions::format(SharedOptions::reportFormats())});
    if (const auto done = line.parse(arguments))
        return *done;
    if (!line.positionalArguments().isEmpty())
        return fail(line.usageError());
    QString format;
    QString error;
    if (!SharedOptions::readFormat(line, SharedOptions::reportFormats(), QStringLiteral("watch list"), &format, &error))
        return fail(error);
    SearchesFile file;
    if (!loadSearches(line, &file))
        return UsageError;
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const WatchedSearch &search : file.searches()) {
            QJsonObject object{{QStringLiteral("name"), search.name.isEmpty() ? QJsonValue() : QJsonValue(search.name)},
                               {QStringLiteral("address"), SafeText::withoutPassword(search.url)},
                               {QStringLiteral("pages"), search.pages}};
            for (const auto &word : FilterOptions::words(search.filter)) {
                if (word.first == QLatin1String("keyword") || word.first == QLatin1String("exclude")) {
                    QJsonArray words = object.value(word.first).toArray();
                    words.append(word.second);
                    object.insert(word.first, words);
                } else {
                    object.insert(word.first, word.first.endsWith(QLatin1String("price"))
                                                  ? QJsonValue(word.second.toInt())
                                                  : QJsonValue(word.second));
                }
            }
            array.append(object);
        }
        return print(QJsonDocument(array).toJson(QJsonDocument::Indented), Success);
    }
    if (file.searches().isEmpty()) {
        say(Text::tr("no saved search in %1; add one with '%2 watch add URL --name NAME'")
                .arg(file.fileName(), programName()));
        return Success;
    }
    QString text;
    for (const WatchedSearch &search : file.searches()) {
        text += SafeText::visible(search.name.isEmpty() ? Text::tr("(no name)") : search.name) + QLatin1Char('\n');
        text += Text::tr("  address: %1\n").arg(SafeText::visible(SafeText::withoutPassword(search.url)));
        text += Text::tr("  pages:   %1\n").arg(search.pages);
        if (!search.filter.isEmpty())
            text += Text::tr("  filter:  %1\n").arg(SafeText::visible(search.filter.description()));
    }
    return print(TerminalText::encoded(text), Success);
}

} // namespace

QStringList SavedSearchCommands::names()
{
    return {QStringLiteral("add"), QStringLiteral("remove"), QStringLiteral("list")};
}

int SavedSearchCommands::run(const QString &name, const QStringList &arguments)
{
    if (name == QLatin1String("add"))
        return add(arguments);
    if (name == QLatin1String("remove"))
        return remove(arguments);
    return list(arguments);
}
