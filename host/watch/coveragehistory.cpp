// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/coveragehistory.h"

#include "watch/atomicfile.h"
#include "watch/searcheslock.h"
#include "watch/userfile.h"
#include "watch/xdgfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Gives the messages below a static tr() that looks them up under the translation context
// "coveragehistory".
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(coveragehistory)
};

// save() writes this mark and load() compares it exactly. With another value here, load() refuses
// every file written before, and so does save(), which loads the file first.
constexpr auto Format = "searchagent check history 1";

} // namespace

QString CoverageHistory::defaultFile()
{
    const QString base = xdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state"));
    return base.isNull() ? base : base + QStringLiteral("/searchagent/check-history.json");
}

bool CoverageHistory::load(const QString &name, QString *error)
{
    file = name;
    // Cleared before the checks, so after a failed load() this object holds no searches or pending
    // runs from an earlier file.
    searches = QJsonObject();
    added.clear();
    if (!UserFile::usable(file, QStringLiteral("--history"), error))
        return false;
    QFile in(file);
    if (!in.exists())
        return true;
    // Checked before readAll(), so that an oversized file is never read into memory.
    if (in.size() > MaxFileBytes) {
        *error = Text::tr("--history: %1: larger than %2 MB, so no history of check's; it is left as it is: "
                          "remove it, or give --history FILE")
                     .arg(file)
                     .arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        *error = Text::tr("--history: %1: %2").arg(file, in.errorString());
        return false;
    }
    // Text that does not parse, or whose top level is no object, gives an empty object here; its
    // missing format then fails the next check.
    const QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String(Format)) {
        *error = Text::tr("--history: %1: not a history of check's; it is left as it is: remove it, or give "
                          "--history FILE")
                     .arg(file);
        return false;
    }
    searches = root.value(QLatin1String("searches")).toObject();
    return true;
}

// The mean is taken over the runs that name the field, not over all kept runs: shares of 0.8 and
// 0.6 in two of three runs give 0.7.
QHash<QString, double> CoverageHistory::sharesOf(const QString &search) const
{
    QHash<QString, double> sums;
    QHash<QString, int> counts;
    const QJsonArray runs = searches.value(search).toObject().value(QLatin1String("runs")).toArray();
    for (const QJsonValue &run : runs) {
        const QJsonObject shares = run.toObject().value(QLatin1String("shares")).toObject();
        for (auto it = shares.constBegin(); it != shares.constEnd(); ++it) {
            if (!it.value().isDouble())
                continue;
            // The file can be edited by hand, so a share outside 0 to 1 is clamped before it
            // enters the sum.
            sums[it.key()] += qBound(0.0, it.value().toDouble(), 1.0);
            ++counts[it.key()];
        }
    }
    QHash<QString, double> means;
    // Both hashes are filled together, so each field's count is at least 1 and the division is
    // sound.
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
        means.insert(it.key(), it.value() / counts.value(it.key()));
    return means;
}

void CoverageHistory::add(const QString &search, const QHash<QString, double> &shares, const QDateTime &when)
{
    // UTC in one ISO form makes times sort as plain text, which addRun() relies on to find the
    // oldest search.
    QJsonObject run{{QStringLiteral("time"), when.toUTC().toString(Qt::ISODate)}};
    QJsonObject values;
    for (auto it = shares.constBegin(); it != shares.constEnd(); ++it)
        values.insert(it.key(), it.value());
    run.insert(QStringLiteral("shares"), values);
    // Kept twice: here for save() to replay onto the file, and through addRun() so that sharesOf()
    // counts it at once.
    added << qMakePair(search, run);
    addRun(search, run);
}

void CoverageHistory::addRun(const QString &search, const QJsonObject &run)
{
    QJsonArray runs = searches.value(search).toObject().value(QLatin1String("runs")).toArray();
    runs.append(run);
    // Runs are appended, so the first is the oldest: a sixth run pushes out the first.
    while (runs.size() > KeptRuns)
        runs.removeFirst();
    searches.insert(search, QJsonObject{{QStringLiteral("checked"), run.value(QLatin1String("time"))},
                                        {QStringLiteral("runs"), runs}});
    // Of more searches than the bound, those checked longest ago go.
    while (searches.size() > MaxSearches) {
        // A search without a "checked" time compares as empty text, before any date, and goes
        // first.
        auto oldest = searches.begin();
        for (auto it = searches.begin(); it != searches.end(); ++it) {
            if (it.value().toObject().value(QLatin1String("checked")).toString()
                < oldest.value().toObject().value(QLatin1String("checked")).toString())
                oldest = it;
        }
        searches.erase(oldest);
    }
}

bool CoverageHistory::save(QString *error) const
{
    // The lock makes the folder.
    SearchesLock lock;
    // Loaded only once the lock is held: read earlier, it could miss a run that another check
    // writes in between, and the write below would drop that run. This object stays unchanged,
    // added included, so call save() once per load().
    CoverageHistory now;
    if (!lock.lock(file, error) || !now.load(file, error))
        return false;
    for (const auto &[search, run] : added)
        now.addRun(search, run);
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(Format)}, {QStringLiteral("searches"), now.searches}};
    // A new file is readable by its owner only; an existing one keeps its mode.
    return writeAtomically(file, QJsonDocument(root).toJson(QJsonDocument::Indented), 0600, true, error);
}
