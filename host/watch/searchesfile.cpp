// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/searchesfile.h"

#include "cli/filteroptions.h"
#include "cli/values.h"
#include "text/safetext.h"
#include "watch/atomicfile.h"
#include "watch/userfile.h"
#include "watch/watchkey.h"
#include "watch/xdgfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(searchesfile)
};

const QString Name = QStringLiteral("name");
const QString Pages = QStringLiteral("pages");
const QString Quiet = QStringLiteral("quiet");

// The words of a line, up to a comment: parted by blanks, a double-quoted part taken whole
// (\" and \\ in it are " and \). False with error set for a quote that does not end.
bool splitWords(const QString &line, QStringList *words, QString *error)
{
    QString word;
    // Kept apart from word's length so that a quoted empty part still counts: a lone "" sets
    // inWord and yields one empty word.
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size()
                && (line.at(i + 1) == QLatin1Char('"') || line.at(i + 1) == QLatin1Char('\\')))
                word += line.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                word += c;
        } else if (c.isSpace()) {
            // A second blank in a row finds inWord false, so a run of blanks adds no empty words.
            if (inWord)
                *words << word;
            word.clear();
            // Only a "#" at a word's start ends the line; one inside a word, such as an address's
            // fragment, falls through to the last branch as text.
            inWord = false;
        } else if (c == QLatin1Char('#') && !inWord) {
            break;
        } else if (c == QLatin1Char('"')) {
            // A quote may open in the middle of a word: name="Alte Räder" comes out as the single
            // word name=Alte Räder.
            quoted = inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        *error = Text::tr("a quote (\") that does not end");
        return false;
    }
    // The last word has no blank behind it to push it. After a comment inWord is false, so nothing
    // is added twice.
    if (inWord)
        *words << word;
    return true;
}

// A value as a line writes it: in quotes when it has blanks, quotes, backslashes or a "#".
QString quotedWhenNeeded(const QString &value)
{
    // An empty value is not plain and is written as "", so that it stays visible in the line.
    bool plain = !value.isEmpty();
    for (const QChar c : value)
        plain = plain && !c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('\\') && c != QLatin1Char('#');
    if (plain)
        return value;
    QString escaped = value;
    // Backslashes are doubled first; the other way round, those put before the quotes would be
    // doubled too. The value a"b\c becomes "a\"b\\c".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Reads one line's search from its words; false with error set.
bool readSearch(const QStringList &words, int defaultPages, WatchedSearch *search, QString *error)
{
    // The default stands until a page count on the line replaces it. The caller must pass at least
    // one word, since first() needs one; load() skips lines without words before it calls.
    search->pages = defaultPages;
    if (!webAddress(words.first(), &search->url, error))
        return false;
    for (int i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        // The word is split at its first "=", so keyword=a=b gives the value a=b. Without one,
        // equals is -1 and both key and value are the whole word, which is why the branches below
        // test equals first.
        const int equals = word.indexOf(QLatin1Char('='));
        const QString key = word.left(equals);
        const QString value = word.mid(equals + 1);
        // A bare number is taken only straight after the address: "ADDRESS 3" means three pages,
        // while a bare 3 further on is refused. A later pages= overrides it.
        if (equals < 0 && i == 1) {
            // The old form's page count.
            if (!wholeNumber(QStringLiteral("searches"), word, 1, INT_MAX, &search->pages, error))
                return false;
        } else if (equals < 0 || (key != Name && key != Pages && key != Quiet && !FilterOptions::names().contains(key))) {
            *error = Text::tr("\"%1\" is no word of a search; give name=NAME, pages=N, quiet=HH:MM-HH:MM or a filter (%2)")
                         .arg(SafeText::bounded(word), FilterOptions::names().join(QStringLiteral(", ")));
            return false;
        } else if (key == Name) {
            if (!searchName(value, error))
                return false;
            search->name = value;
        } else if (key == Pages) {
            if (!wholeNumber(Pages, value, 1, INT_MAX, &search->pages, error))
                return false;
        } else if (key == Quiet) {
            if (!QuietHours::parse(Quiet, value, &search->quietHours, error))
                return false;
        } else if (!FilterOptions::set(key, value, &search->filter, error)) {
            return false;
        }
    }
    // The filter is checked as a whole only here, once each word has been set, so the check does
    // not depend on the order of the words.
    return FilterOptions::check(search->filter, error);
}

// Both sides go through matchingForm(), so spellings that share that form count as one name, in
// find() and thus in load() and fits() too.
bool isTaken(const QString &a, const QString &b)
{
    return matchingForm(a) == matchingForm(b);
}

} // namespace

QString defaultSearchesFile()
{
    const QString base = xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    // A null base is handed on as null. With the text appended it would become a path at the root
    // of the file system, and callers could no longer tell that there is no default.
    return base.isNull() ? base : base + QStringLiteral("/searchagent/searches");
}

QString shownDefaultSearchesFile()
{
    const QString file = defaultSearchesFile();
    return file.isNull() ? QStringLiteral("$XDG_CONFIG_HOME/searchagent/searches") : shownPath(file);
}

QString searchesFileOf(const QString &given, QString *error)
{
    // Only a null name asks for the default; an empty one that is not null is kept as given.
    // Callers tell failure by the null result.
    const QString file = given.isNull() ? defaultSearchesFile() : given;
    if (file.isNull())
        *error = Text::tr("no place for the saved searches: neither XDG_CONFIG_HOME nor HOME is set; give --searches "
                          "FILE");
    return file;
}

QString searchesFileKey(const QString &file)
{
    const QFileInfo info(file);
    const QString canonical = info.canonicalFilePath();
    // Qt gives an empty canonical path for a file that does not exist, which selects the absolute
    // path.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool searchName(const QString &name, QString *error)
{
    // The length is counted in UTF-16 units: 80 pass, 81 do not. Comparing with the trimmed name
    // finds blanks at either end.
    bool fits = !name.isEmpty() && name.size() <= MaxSearchNameChars && name == name.trimmed();
    // Format characters are refused along with control characters: they are mostly invisible, so
    // two names could look alike and yet differ.
    for (const QChar c : name)
        fits = fits && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format;
    if (!fits) {
        *error = Text::tr("--name: give 1 to %1 characters, without control characters or blanks at the ends, "
                          "not \"%2\"")
                     .arg(MaxSearchNameChars)
                     .arg(SafeText::bounded(name));
        return false;
    }
    // watch remove takes a name or an address: a name may not be taken for one.
    if (name.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        *error = Text::tr("--name: \"%1\" is an address; give the search a name of words").arg(SafeText::bounded(name));
        return false;
    }
    return true;
}

bool SearchesFile::load(const QString &name, int defaultPages, QString *error)
{
    // Set before the checks, since save() and the error texts of add() and fits() take the path
    // from here.
    file = name;
    // Checked before it is opened: a FIFO would block the run, and add would replace a device.
    if (!UserFile::usable(name, QStringLiteral("--searches"), error))
        return false;
    QFile input(name);
    present = input.exists();
    // A missing file is a success with empty lists, so that add() and save() can make the first
    // one.
    if (!present)
        return true;
    if (!input.open(QIODevice::ReadOnly)) {
        *error = Text::tr("%1: cannot read the searches: %2").arg(name, input.errorString());
        return false;
    }
    return load(input, name, defaultPages, error);
}

bool SearchesFile::load(QIODevice &input, const QString &name, int defaultPages, QString *error)
{
    // When the other load() has called this one, the path is set already and stays.
    if (file.isEmpty())
        file = name;
    // An open device counts as a file that exists, even when it is empty.
    present = true;
    // Each address with its search's place in the list.
    QHash<QString, int> keys;
    // Counts from 1 for the messages, while lineOf counts from 0; hence the + 1 wherever a lineOf
    // value is shown. Nothing is cleared before the loop, so load into a fresh object.
    int lineNo = 0;
    while (!input.atEnd()) {
        ++lineNo;
        const QString where = QStringLiteral("%1:%2: ").arg(name).arg(lineNo);
        // At most MaxSearchLineBytes + 1 bytes: one more than a line may have.
        QByteArray bytes = input.readLine(MaxSearchLineBytes + 2);
        // A line of exactly 8192 bytes comes with its newline as 8193 and passes, because it ends
        // in that newline.
        if (bytes.size() > MaxSearchLineBytes && !bytes.endsWith('\n')) {
            *error = where + Text::tr("a line of more than %1 bytes, longer than any search; is it a file of "
                                      "searches?")
                                 .arg(MaxSearchLineBytes);
            return false;
        }
        // Qt 5 reads a QByteArray's text only up to its first NUL: the rest of the line
        // would go unseen.
        if (bytes.contains('\0')) {
            *error = where + Text::tr("a NUL byte in the line; is it a file of searches?");
            return false;
        }
        // Carriage returns go as well, so a file with CRLF ends reads the same; save() writes it
        // back with plain newlines.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // Kept before it is parsed: comments, blank lines and repeated addresses have no entry in
        // list, but save() must still write them.
        lines << QString::fromUtf8(bytes);
        QStringList words;
        if (!splitWords(lines.constLast(), &words, error)) {
            *error = where + *error;
            return false;
        }
        if (words.isEmpty())
            continue;
        WatchedSearch search;
        if (!readSearch(words, defaultPages, &search, error)) {
            *error = where + *error;
            return false;
        }
        const QString key = watchKey(search.url);
        // The address is tested before the name. A line that repeats both is passed over with a
        // message, while a taken name on a new address fails the whole load.
        if (keys.contains(key)) {
            // Watched as its first line says; the person is told, since this line's own
            // filter or name would otherwise be lost without a word.
            const WatchedSearch &first = list.at(keys.value(key));
            problems << where + Text::tr("line %1 repeats the address of line %2%3; only line %2 is watched: "
                                         "remove one of them, or change its address")
                                    .arg(lineNo)
                                    .arg(lineOf.at(keys.value(key)) + 1)
                                    .arg(first.name.isEmpty() ? QString()
                                                              : QStringLiteral(", '%1'").arg(SafeText::visible(first.name)));
            continue;
        }
        if (!search.name.isEmpty() && find(search.name) >= 0) {
            *error = where + Text::tr("the name \"%1\" is taken by line %2")
                                 .arg(search.name)
                                 .arg(lineOf.at(find(search.name)) + 1);
            return false;
        }
        // The size before the append is the index the search is about to get.
        keys.insert(key, int(list.size()));
        list << search;
        // list and lineOf run in parallel: lineOf.at(i) is the index in lines of the search
        // list.at(i). This line was appended above, so it is the last one.
        lineOf << int(lines.size()) - 1;
    }
    return true;
}

int SearchesFile::find(const QString &nameOrAddress) const
{
    // Names are tried over the whole list first, so a name match wins even over an address match
    // that stands earlier.
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).name.isEmpty() && isTaken(list.at(i).name, nameOrAddress))
            return i;
    }
    // A plain word such as Fahrrad parses as a relative URL without a host and ends here as not
    // found.
    const QUrl url(nameOrAddress, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        // Compared by watchKey(), as load() does, so both agree on which addresses are the same.
        if (watchKey(list.at(i).url) == watchKey(url))
            return i;
    }
    return -1;
}

bool SearchesFile::add(const WatchedSearch &search, QString *error)
{
    const int sameAddress = find(search.url.toString());
    if (sameAddress >= 0) {
        const WatchedSearch &there = list.at(sameAddress);
        // Changed in place, it keeps what the state remembers of it.
        *error = Text::tr("%1:%2: that address is watched already%3; change it with '%4 watch edit %5'")
                     .arg(file)
                     .arg(lineOf.at(sameAddress) + 1)
                     .arg(there.name.isEmpty() ? QString() : Text::tr(" as \"%1\"").arg(there.name),
                          QStringLiteral(SEARCHAGENT_NAME),
                          there.name.isEmpty() ? SafeText::withoutPassword(there.url) : quotedWhenNeeded(there.name));
        return false;
    }
    QString added;
    // The index -1 matches no entry, so any search that already has the name is in the way.
    if (!fits(search, -1, &added, error))
        return false;
    // Only a file without a single line gets the heading; one that holds just comments keeps them
    // as they are. The three lines start with "#", so load() skips them.
    if (lines.isEmpty()) {
        lines << Text::tr("# The searches that \"%1 watch\" runs, a line each (man %1 tells the words):")
                     .arg(QStringLiteral(SEARCHAGENT_NAME))
              << Text::tr("#   ADDRESS [name=NAME] [pages=N] [quiet=HH:MM-HH:MM] [keyword=WORD]... [exclude=WORD]... "
                          "[place=TEXT] [min-price=EUR] [max-price=EUR] [unpriced=drop]")
              << Text::tr("# \"%1 watch add\", \"watch remove\" and \"watch list\" change and show it; so may you.")
                     .arg(QStringLiteral(SEARCHAGENT_NAME));
    }
    lines << added;
    // After the heading, the first search is the fourth line: lines has 4 entries and lineOf gets
    // 3.
    lineOf << int(lines.size()) - 1;
    list << search;
    return true;
}

bool SearchesFile::fits(const WatchedSearch &search, int index, QString *text, QString *error) const
{
    const int named = search.name.isEmpty() ? -1 : find(search.name);
    // A search may keep its own name when replace() puts it back at the same index.
    if (named >= 0 && named != index) {
        *error = Text::tr("%1:%2: the name \"%3\" is taken; give another with --name")
                     .arg(file)
                     .arg(lineOf.at(named) + 1)
                     .arg(search.name);
        return false;
    }
    // A line the file could not read back would leave it unreadable.
    *text = line(search);
    // Measured in UTF-8 bytes, as load() counts them: an "ä" takes two.
    if (text->toUtf8().size() > MaxSearchLineBytes) {
        *error = Text::tr("%1: the search's line would be longer than %2 bytes; give a shorter address")
                     .arg(file)
                     .arg(MaxSearchLineBytes);
        return false;
    }
    return true;
}

bool SearchesFile::replace(int index, const WatchedSearch &search, QString *error)
{
    QString text;
    // Checked before anything is changed, so a refusal leaves the lines and the list as they were.
    if (!fits(search, index, &text, error))
        return false;
    // One line takes the place of one line, so lineOf needs no change.
    lines[lineOf.at(index)] = text;
    list[index] = search;
    return true;
}

void SearchesFile::remove(int index)
{
    // Read before lineOf loses its entry. The index must be that of an existing search, such as a
    // find() result other than -1.
    const int removed = lineOf.at(index);
    lines.removeAt(removed);
    list.removeAt(index);
    lineOf.removeAt(index);
    for (int &lineNo : lineOf) {
        if (lineNo > removed)
            --lineNo;
    }
}

bool SearchesFile::save(QString *error)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder)) {
        *error = Text::tr("%1: cannot make the folder %2").arg(file, folder);
        return false;
    }
    QByteArray bytes;
    // Each line gets a newline, so a last line that was read without one has it afterwards.
    for (const QString &text : qAsConst(lines))
        bytes += text.toUtf8() + '\n';
    if (!writeAtomically(file, bytes, 0600, true, error))
        return false;
    // Set only after the write succeeded, so exists() does not report a file that could not be
    // written.
    present = true;
    return true;
}

QString SearchesFile::line(const WatchedSearch &search)
{
    // The address as it is shown, with what would part it into words (blanks, quotes)
    // percent-encoded. (Fully encoded, a "#" inside the fragment would become "%23", and
    // the line would read back as another address.)
    const QString shown = search.url.toString();
    // A blank becomes %20 and a quote %22. A "#" can stay, because splitWords() takes it as text
    // inside a word.
    QString address;
    for (const QChar c : shown) {
        if (c.isSpace() || c == QLatin1Char('"'))
            address += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            address += c;
    }
    QStringList words{address};
    // The quotes go round the value alone, as in name="Alte Räder"; splitWords() drops them and
    // gives the word back whole.
    if (!search.name.isEmpty())
        words << Name + QLatin1Char('=') + quotedWhenNeeded(search.name);
    if (search.pages != 1)
        words << Pages + QLatin1Char('=') + QString::number(search.pages);
    if (!search.quietHours.isEmpty())
        words << Quiet + QLatin1Char('=') + search.quietHours.text();
    for (const auto &word : FilterOptions::words(search.filter))
        words << word.first + QLatin1Char('=') + quotedWhenNeeded(word.second);
    return words.join(QLatin1Char(' '));
}

bool readSearches(const QString &file, int defaultPages, QList<WatchedSearch> *searches, QString *error,
                  QStringList *problems)
{
    // The searches go into an object of their own first, so a failed load leaves the caller's
    // lists untouched.
    SearchesFile searchesFile;
    // load() refuses what is no regular file, a link to nowhere among them; a file that is
    // not there yet it takes for an empty one, which --searches may not name.
    if (!searchesFile.load(file, defaultPages, error))
        return false;
    if (!searchesFile.exists()) {
        *error = Text::tr("--searches: %1: no such file").arg(file);
        return false;
    }
    *searches += searchesFile.searches();
    if (problems)
        *problems += searchesFile.repeatedLines();
    return true;
}

bool readSearches(QIODevice &input, const QString &name, int defaultPages, QList<WatchedSearch> *searches,
                  QString *error, QStringList *problems)
{
    // No test of exists() is needed here, since loading from a device sets it.
    SearchesFile searchesFile;
    if (!searchesFile.load(input, name, defaultPages, error))
        return false;
    *searches += searchesFile.searches();
    if (problems)
        *problems += searchesFile.repeatedLines();
    return true;
}
