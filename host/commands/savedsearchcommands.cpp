// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "commands/savedsearchcommands.h"

#include "cli/commandline.h"
#include "cli/filteroptions.h"
#include "cli/sharedoptions.h"
#include "cli/values.h"
#include "output/exitstatus.h"
#include "output/output.h"
#include "text/safetext.h"
#include "text/terminaltext.h"
#include "watch/searchesfile.h"
#include "watch/searcheslock.h"
#include "watch/watchkey.h"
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

// Shared by the declarations below and the code that reads the options, so that both use the same
// word.
const QString Searches = QStringLiteral("searches");
const QString State = QStringLiteral("state");
const QString Name = QStringLiteral("name");

// The default is named in the help text only and is not set as the option's value, so loadSearches
// can tell by isSet whether a file was given.
QCommandLineOption searchesOption()
{
    return {Searches, Text::tr("The file of saved searches (default: %1).").arg(shownDefaultSearchesFile()),
            ValueName::file()};
}

// The file of saved searches, read (under lock, when one is given, for a change); false
// after saying why not.
bool loadSearches(const CommandLine &line, SearchesFile *file, SearchesLock *lock = nullptr)
{
    QString error;
    // A null string asks searchesFileOf for the default. A null name coming back is its sign of
    // failure, with the reason in error.
    const QString name = searchesFileOf(line.isSet(Searches) ? line.value(Searches) : QString(), &error);
    if (name.isNull()) {
        fail(error);
        return false;
    }
    // The lock is taken before the file is read. Otherwise another process could save a change
    // between this load and the caller's save, and that change would be lost. The lock object is
    // the caller's, so that it outlives this function and covers the save too.
    if ((lock && !lock->lock(name, &error)) || !file->load(name, 1, &error)) {
        fail(error);
        return false;
    }
    // Repeated lines are reported but do not stop the command.
    for (const QString &problem : file->repeatedLines())
        say(problem);
    return true;
}

// --quiet-hours HH:MM-HH:MM of watch add and watch edit.
QCommandLineOption quietHoursOption(const QString &description)
{
    return {QStringLiteral("quiet-hours"), description, QStringLiteral("HH:MM-HH:MM")};
}

// Checks the whole command line first, and only then locks, reads, extends and saves the file, so
// a wrong option leaves the file untouched and unlocked.
int add(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch add"), QStringLiteral("URL [options]"),
                     Text::tr("Saves the search from the results page at URL, with its name, pages and filter, for\n"
                              "\"%1 watch\" to run. Its first run remembers the ads it meets; later runs\n"
                              "report what is new, or cheaper.")
                         .arg(programName()));
    line.addOptions({{Name, Text::tr("Call the search NAME in notices, lists and watch remove."), ValueName::name()},
                     SharedOptions::pages(),
                     quietHoursOption(Text::tr("Hold the search's news for --then and --notify from HH:MM to HH:MM "
                                               "local time (22:00-07:00); the first run after hands them on.")),
                     searchesOption(), SharedOptions::quiet()});
    line.addOptions(FilterOptions::options());
    if (const auto done = line.parse(arguments))
        return *done;
    if (line.positionalArguments().size() != 1)
        return fail(line.usageError());
    WatchedSearch search;
    QString error;
    // The pages are read without asking isSet, because a new search wants the default of 1. The
    // name and the quiet hours have no default and are checked only when given.
    if (!webAddress(line.positionalArguments().constFirst(), &search.url, &error)
        || !SharedOptions::readPages(line, &search.pages, &error)
        || (line.isSet(Name) && !searchName(line.value(Name), &error))
        || (line.isSet(QStringLiteral("quiet-hours"))
            && !QuietHours::parse(QStringLiteral("--quiet-hours"), line.value(QStringLiteral("quiet-hours")),
                                  &search.quietHours, &error))
        || !FilterOptions::read(line, &search.filter, &error))
        return fail(error);
    // Without --name this is empty, and the search is saved without a name; it can still be found
    // by its address.
    search.name = line.value(Name);
    SearchesFile file;
    SearchesLock lock;
    // loadSearches has already said what went wrong, so only the status is left to return.
    if (!loadSearches(line, &file, &lock))
        return UsageError;
    // This changes the list in memory; the file itself changes with save() below.
    if (!file.add(search, &error))
        return fail(error);
    if (!file.save(&error))
        return fail(error);
    if (!line.isSet(QStringLiteral("quiet")))
        say(Text::tr("saved \"%1\" in %2; the next '%3 watch' remembers its ads, and later runs report what is new")
                .arg(SafeText::visible(search.shownName()), file.fileName(), programName()));
    return Success;
}

// The search that the command line's one argument names, or is the address of; false
// after saying there is none.
bool findSearch(const CommandLine &line, const SearchesFile &file, int *index)
{
    // constFirst() needs a list that is not empty: the callers check that there is exactly one
    // argument before they come here.
    const QString wanted = line.positionalArguments().constFirst();
    *index = file.find(wanted);
    if (*index >= 0)
        return true;
    // The message repeats what the user typed, which may be a long address with a password in it.
    // So it is cut to a bounded length, then the password is taken out, then it is made fit to
    // show.
    fail(Text::tr("%1: no saved search is called or found at \"%2\"; '%3 watch list' shows them")
             .arg(file.fileName(), SafeText::visible(SafeText::withoutPassword(SafeText::bounded(wanted))),
                  programName()));
    return false;
}

// The search's filter, with each filter option given on line in place of what it had
// (a word option's words in place of all it had); none of the old with dropOld.
bool editedFilter(const CommandLine &line, const AdFilter &old, bool dropOld, AdFilter *filter, QString *error)
{
    // The given options are read into a filter of their own, so a wrong value ends the edit before
    // anything is merged.
    AdFilter given;
    if (!FilterOptions::read(line, &given, error))
        return false;
    // The new filter is built up from an empty one, not by changing the old, so that given words
    // replace the old ones instead of joining them. From keyword=fahrrad max-price=200 and
    // --keyword rennrad, the loop below keeps max-price=200 and skips the old keyword, and the
    // second loop adds keyword=rennrad.
    AdFilter edited;
    const QList<QPair<QString, QString>> kept = dropOld ? QList<QPair<QString, QString>>() : FilterOptions::words(old);
    for (const auto &word : kept) {
        if (!line.isSet(word.first) && !FilterOptions::set(word.first, word.second, &edited, error))
            return false;
    }
    for (const auto &word : FilterOptions::words(given)) {
        if (!FilterOptions::set(word.first, word.second, &edited, error))
            return false;
    }
    *filter = edited;
    // The bounds are checked again on the merged filter, since a given one can clash with a kept
    // one: --min-price 300 is fine alone but not beside an old max-price=200. *filter is already
    // written by then, so the caller must not use it after false.
    return FilterOptions::check(edited, error);
}

int edit(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch edit"), QStringLiteral("NAME|URL [options]"),
                     Text::tr("Changes the saved search of that name or address in place: each option given\n"
                              "takes the place of what it had (--keyword and --exclude: of all its words), the\n"
                              "rest stays. What the state remembers of it stays too: the next run reports what\n"
                              "is new under the new filter, and ads the old one held back that now pass."));
    const QCommandLineOption noFilter{QStringLiteral("no-filter"),
                                      Text::tr("Drop the search's filter; the filter options given, if any, make "
                                               "its new one.")};
    line.addOptions({{Name, Text::tr("Call the search NAME from now on."), ValueName::name()}, SharedOptions::pages(),
                     quietHoursOption(Text::tr("Hold the search's news for --then and --notify from HH:MM to HH:MM "
                                               "local time from now on; none: at no time of its own.")),
                     noFilter, searchesOption(), SharedOptions::quiet()});
    line.addOptions(FilterOptions::options());
    if (const auto done = line.parse(arguments))
        return *done;
    if (line.positionalArguments().size() != 1)
        return fail(line.usageError());
    QString error;
    // The name is checked before the file is locked and read, as it needs nothing from there.
    if (line.isSet(Name) && !searchName(line.value(Name), &error))
        return fail(error);
    SearchesFile file;
    SearchesLock lock;
    int index = -1;
    // The order matters: findSearch looks in the list that loadSearches has just filled, and index
    // is valid only once both have succeeded.
    if (!loadSearches(line, &file, &lock) || !findSearch(line, file, &index))
        return UsageError;
    // The edit works on a copy of the saved search, so whatever no option touches keeps its value.
    // before stays as it was and serves as the old filter below.
    const WatchedSearch before = file.searches().at(index);
    WatchedSearch search = before;
    if (line.isSet(Name))
        search.name = line.value(Name);
    const QString quiet = line.value(QStringLiteral("quiet-hours"));
    // The word none clears the quiet hours and is understood here only; watch add hands any value
    // to QuietHours::parse.
    if (line.isSet(QStringLiteral("quiet-hours")) && quiet == QLatin1String("none"))
        search.quietHours = QuietHours();
    else if (line.isSet(QStringLiteral("quiet-hours"))
             && !QuietHours::parse(QStringLiteral("--quiet-hours"), quiet, &search.quietHours, &error))
        return fail(error);
    // --pages is read only when given: its default of 1 would otherwise turn a saved count of 5
    // into 1. The file is written by the last call of the chain, so a failure in an earlier one
    // leaves it as it was.
    if ((line.isSet(QStringLiteral("pages")) && !SharedOptions::readPages(line, &search.pages, &error))
        || !editedFilter(line, before.filter, line.isSet(noFilter.names().constFirst()), &search.filter, &error)
        || !file.replace(index, search, &error) || !file.save(&error))
        return fail(error);
    if (!line.isSet(QStringLiteral("quiet"))) {
        const QString filter = search.filter.isEmpty() ? Text::tr("no filter") : search.filter.description();
        say(Text::tr("changed \"%1\" in %2: %3 pages, %4; what it met before stays remembered")
                .arg(SafeText::visible(search.shownName()), file.fileName())
                .arg(search.pages)
                .arg(SafeText::visible(filter)));
    }
    return Success;
}

// Takes the search out of the file of saved searches, then makes the state forget it, in that
// order and as two separate steps: the first can succeed while the second fails.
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
    SearchesLock lock;
    int index = -1;
    if (!loadSearches(line, &file, &lock) || !findSearch(line, file, &index))
        return UsageError;
    // A copy, because the entry is gone from the list after remove(), while its address and name
    // are still needed for the state and the messages.
    const WatchedSearch search = file.searches().at(index);
    file.remove(index);
    QString error;
    if (!file.save(&error))
        return fail(error);
    // The file first: a state that cannot forget now lets the ads go with --forget-after,
    // while a search forgotten but still saved would take its next run's news for its first.
    const QString stateFile = line.isSet(State) ? line.value(State) : WatchState::defaultFile();
    // A null name means there is no default place for the state. With no state file there is
    // nothing to forget, so none is opened.
    if (!stateFile.isNull() && QFileInfo::exists(stateFile)) {
        WatchState state;
        // Each step needs the one before it: open, begin, forget, commit. The search is named by
        // its address and by the file it was saved in, since searches in another file may have the
        // same address.
        if (!state.open(stateFile, false, &error) || state.begin([] {}, &error) != WatchState::Begin::Begun
            || !state.forgetSearchOf(watchKey(search.url), searchesFileKey(file.fileName()))
            || !state.commit(&error)) {
            // forgetSearchOf does not fill in error, so when that is empty the reason is taken
            // from the state itself.
            say(Text::tr("removed \"%1\" from %2, but its ads stay in %3 until --forget-after lets them go: %4")
                    .arg(SafeText::visible(search.shownName()), file.fileName(), stateFile,
                         error.isEmpty() ? state.lastError() : error));
            // The status tells of the ads that stayed behind; the removal from the file stands.
            return SearchFailed;
        }
    }
    if (!line.isSet(QStringLiteral("quiet")))
        say(Text::tr("removed \"%1\" from %2").arg(SafeText::visible(search.shownName()), file.fileName()));
    return Success;
}

// Prints the saved searches as a JSON array or as blocks of text, one for each search, in the
// order of the file's list.
int list(const QStringList &arguments)
{
    CommandLine line(QStringLiteral("watch list"), QStringLiteral("[options]"),
                     Text::tr("Lists the saved searches: name, pages, filter and address."));
    line.addOptions({searchesOption(), SharedOptions::format(SharedOptions::reportFormats())});
    if (const auto done = line.parseOptionsOnly(arguments))
        return *done;
    QString format;
    QString error;
    if (!SharedOptions::readFormat(line, SharedOptions::reportFormats(), QStringLiteral("watch list"), &format, &error))
        return fail(error);
    SearchesFile file;
    // No lock is passed, because nothing is written back.
    if (!loadSearches(line, &file))
        return UsageError;
    if (format == QLatin1String("json")) {
        // With no saved search this prints an empty array, so a script gets valid JSON; the hint
        // about watch add belongs to the table output.
        QJsonArray array;
        for (const WatchedSearch &search : file.searches()) {
            // A missing name and missing quiet hours become null, so these keys are there for each
            // search. The filter's keys, added below, appear only where the filter has them.
            QJsonObject object{{QStringLiteral("name"), search.name.isEmpty() ? QJsonValue() : QJsonValue(search.name)},
                               {QStringLiteral("address"), SafeText::withoutPassword(search.url)},
                               {QStringLiteral("pages"), search.pages},
                               {QStringLiteral("quietHours"), search.quietHours.isEmpty()
                                                                  ? QJsonValue()
                                                                  : QJsonValue(search.quietHours.text())}};
            for (const auto &word : FilterOptions::words(search.filter)) {
                if (word.first == QLatin1String("keyword") || word.first == QLatin1String("exclude")) {
                    // words() gives one pair for each word, so they are gathered under one key.
                    // For the first word the key is missing and toArray() gives an empty array.
                    // The array is a copy and has to be inserted again: two keywords end up as
                    // ["fahrrad", "rennrad"].
                    QJsonArray words = object.value(word.first).toArray();
                    words.append(word.second);
                    object.insert(word.first, words);
                } else {
                    // Prices become numbers, picked by the end of the name: max-price=200 gives
                    // 200. The name unpriced ends in "priced", not "price", so its value stays a
                    // string.
                    object.insert(word.first, word.first.endsWith(QLatin1String("price"))
                                                  ? QJsonValue(word.second.toInt())
                                                  : QJsonValue(word.second));
                }
            }
            array.append(object);
        }
        return print(QJsonDocument(array).toJson(QJsonDocument::Indented), Success);
    }
    // An empty list is no failure: the hint is said and the status is Success.
    if (file.searches().isEmpty()) {
        say(Text::tr("no saved search in %1; add one with '%2 watch add URL --name NAME'")
                .arg(file.fileName(), programName()));
        return Success;
    }
    QString text;
    for (const WatchedSearch &search : file.searches()) {
        // Names, addresses and filters go through SafeText::visible because they are free text
        // from the file, and the address loses its password first, as in the JSON output.
        text += SafeText::visible(search.name.isEmpty() ? Text::tr("(no name)") : search.name) + QLatin1Char('\n');
        text += Text::tr("  address: %1\n").arg(SafeText::visible(SafeText::withoutPassword(search.url)));
        text += Text::tr("  pages:   %1\n").arg(search.pages);
        if (!search.quietHours.isEmpty())
            text += Text::tr("  quiet:   %1\n").arg(search.quietHours.text());
        if (!search.filter.isEmpty())
            text += Text::tr("  filter:  %1\n").arg(SafeText::visible(search.filter.description()));
    }
    return print(TerminalText::encoded(text), Success);
}

} // namespace

QStringList SavedSearchCommands::names()
{
    // These words must match the ones run() compares with: a new command needs an entry here and a
    // branch there.
    return {QStringLiteral("add"), QStringLiteral("edit"), QStringLiteral("remove"), QStringLiteral("list")};
}

// Hands arguments on unchanged; each command parses them itself and returns the exit status.
int SavedSearchCommands::run(const QString &name, const QStringList &arguments)
{
    if (name == QLatin1String("add"))
        return add(arguments);
    if (name == QLatin1String("edit"))
        return edit(arguments);
    if (name == QLatin1String("remove"))
        return remove(arguments);
    // Any name not matched above ends up here, so the caller should pass only one of names(): a
    // misspelt one would list the searches instead of failing.
    return list(arguments);
}
