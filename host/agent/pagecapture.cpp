// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "agent/pagecapture.h"

#include "output/warcfile.h"
#include "watch/userfile.h"

#include "searchagentinterface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>

namespace {

// Gives the functions below a tr() whose translation context is "pagecapture".
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(pagecapture)
};

} // namespace

// Called before the search, so that a file or an agent that will not do is refused before anything
// is downloaded.
bool PageCapture::prepare(SearchAgentInterface &agent, const QString &file, QString *error)
{
    if (!UserFile::usable(file, QStringLiteral("--save-pages"), error))
        return false;
    // QSaveFile makes its temporary file in the target's own folder, so a missing folder would
    // otherwise show only in write(), after the search. For "out/a.warc" this checks "out" under
    // the current folder.
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        *error = Text::tr("--save-pages: %1: its folder %2 does not exist").arg(file, QFileInfo(file).absolutePath());
        return false;
    }
    // A property the agent does not declare would be made on the object, and do nothing.
    auto *object = dynamic_cast<QObject *>(&agent);
    // setProperty() returns false for an undeclared keepsPages; keptPages is only read later, so
    // its declaration is looked up here.
    if (!object || object->metaObject()->indexOfProperty("keptPages") < 0 || !object->setProperty("keepsPages", true)) {
        *error = Text::tr("--save-pages: this agent keeps no pages (it has no keepsPages and keptPages properties)");
        return false;
    }
    return true;
}

bool PageCapture::write(const SearchAgentInterface &agent, const QString &file, int *pages, QString *error)
{
    const auto *object = dynamic_cast<const QObject *>(&agent);
    // An agent that is no QObject gives an empty list, and so a file with the info record alone.
    const QList<KeptPage> kept = KeptPage::fromProperty(object ? object->property("keptPages").toList() : QVariantList());
    QSaveFile out(file);
    // A capture is the person's to send: like the state, only they may read it.
    if (!out.open(QIODevice::WriteOnly)) {
        *error = Text::tr("--save-pages: %1: %2").arg(file, out.errorString());
        return false;
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    WarcFile warc(out, WarcFile::gzippedByName(file));
    bool written = warc.writeInfo(QFileInfo(file).fileName(),
                                  QCoreApplication::applicationName() + QLatin1Char(' ')
                                      + QCoreApplication::applicationVersion());
    // After a failure the remaining pages are skipped: if the second of three fails, the third is
    // not tried.
    for (const KeptPage &page : kept)
        written = written && warc.writePage(page);
    // Without commit() QSaveFile drops its temporary file, and a capture already under that name
    // stays as it was. written tells whose error to report: false means warc's, true means that
    // commit() failed.
    if (!written || !out.commit()) {
        *error = Text::tr("--save-pages: %1: %2").arg(file, written ? out.errorString() : warc.error());
        return false;
    }
    *pages = int(kept.size());
    return true;
}
