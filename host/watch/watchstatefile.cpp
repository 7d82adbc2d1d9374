// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "watch/watchstate.h"

#include "text/safetext.h"
#include "watch/userfile.h"
#include "watch/watchstatesql.h"
#include "watch/xdgfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
namespace {

// This file's texts, in the user's language.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(watchstate)
};

constexpr int DefaultWaitSeconds = 60;
constexpr int MaxWaitSeconds = 3600;
// Makes every missing folder of path with mode 0700: the state tells what its user looks for.
bool makeFolders(const QString &path, QString *error)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString sofar;
    for (const QString &part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(sofar);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            *error = Text::tr("%1: cannot make the folder: %2").arg(sofar, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

// Whether the file is empty or an SQLite database that carries this program's
// application id: the header's first 16 bytes name the format, bytes 68 to 71 hold the
// id (big-endian).
bool isOurs(const QString &file)
{
    QFile database(file);
    if (!database.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = database.read(72);
    if (header.isEmpty())
        return database.size() == 0;
    if (header.size() < 72 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    qint64 id = 0;
    for (int i = 68; i < 72; ++i)
        id = (id << 8) | uchar(header.at(i));
    return id == WatchStateSql::ApplicationId;
}

QString nextConnectionName()
{
    static std::atomic<int> count{0};
    return QStringLiteral("searchagent-watch-%1").arg(++count);
}

} // namespace

QString WatchState::defaultFile()
{
    const QString base = xdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state"));
    return base.isNull() ? base : base + QStringLiteral("/searchagent/watch.sqlite");
}

QString WatchState::fileOf(const QString &given, QString *error)
{
    const QString file = given.isNull() ? defaultFile() : given;
    if (file.isNull())
        *error = Text::tr("no place for the state: neither XDG_STATE_HOME nor HOME is set; give --state FILE");
    return file;
}

int WatchState::waitSeconds(QString *error)
{
    const QString text = qEnvironmentVariable("SEARCHAGENT_WATCH_WAIT");
    if (text.isNull())
        return DefaultWaitSeconds;
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (ok && seconds >= 0 && seconds <= MaxWaitSeconds)
        return seconds;
    *error = Text::tr("SEARCHAGENT_WATCH_WAIT: must be a whole number of seconds from 0 to %1, not \"%2\"")
                 .arg(MaxWaitSeconds)
                 .arg(SafeText::bounded(text));
    return -1;
}

WatchState::WatchState()
    : connection(nextConnectionName())
{
}

WatchState::~WatchState()
{
    disconnect();
}

void WatchState::disconnect()
{
    // Queries go before their connection.
    seenQuery.reset();
    meetQuery.reset();
    if (db.isValid()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
    }
}

bool WatchState::connect(bool readOnly, QString *error)
{
    disconnect();
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(WatchStateSql::waitMilliseconds());
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        *error = Text::tr("%1: cannot open the state: %2").arg(file, WatchStateSql::describe(db.lastError()));
        return false;
    }
    return true;
}

// Reads, without writing a byte, whether the file is a state this program can use.
bool WatchState::inspect(bool *missing, QString *error)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        *error = Text::tr("Qt's SQLite driver (QSQLITE) is not installed: install libqt%1sql%1-sqlite")
                     .arg(QT_VERSION_MAJOR);
        return false;
    }
    // SQLite keeps its journal beside the state, and opens whatever is there.
    for (const QString &kept : {file, file + QStringLiteral("-journal"), file + QStringLiteral("-wal")}) {
        if (!UserFile::usable(kept, QStringLiteral("--state"), error))
            return false;
    }
    const QFileInfo info(file);
    *missing = !info.exists();
    if (*missing)
        return true;
    if (!info.isReadable()) {
        *error = Text::tr("%1: belongs to %2, and you may not read it; run as %2, or give --state FILE of your own")
                     .arg(file, info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner());
        return false;
    }
    // A run killed in the middle of its transaction leaves a hot journal, which only a
    // connection that may write rolls back: one is allowed for a file that is ours (or
    // still empty), read off its header without SQLite. Anything else is opened to read.
    const bool ours = isOurs(file);
    if (!connect(!ours, error))
        return false;
    QSqlQuery query(db);
    qint64 values[3] = {0, 0, 0};
    const char *const statements[3] = {"PRAGMA application_id", "PRAGMA user_version", "SELECT count(*) FROM sqlite_master"};
    for (int i = 0; i < 3; ++i) {
        if (!query.exec(QString::fromLatin1(statements[i])) || !query.next()) {
            // A file that begins as ours and cannot be read is a damaged state.
            *error = ours && info.size() > 0 ? explained(query.lastError())
                                             : Text::tr("%1: not a state of %2 watch (%3); it is left as it is")
                                                   .arg(file, QStringLiteral(SEARCHAGENT_NAME), WatchStateSql::describe(query.lastError()));
            return false;
        }
        values[i] = query.value(0).toLongLong();
    }
    query.finish();
    const qint64 application = values[0];
    const qint64 version = values[1];
    const qint64 tables = values[2];
    if (application == WatchStateSql::ApplicationId && version > WatchStateSql::SchemaVersion) {
        *error = Text::tr("%1: a state of a newer %2 (version %3; this one reads up to %4); it is left as it is")
                     .arg(file, QStringLiteral(SEARCHAGENT_NAME))
                     .arg(version)
                     .arg(WatchStateSql::SchemaVersion);
        return false;
    }
    const bool empty = application == 0 && version == 0 && tables == 0;
    hasIds = version >= 10 || empty;
    if (application != WatchStateSql::ApplicationId && !empty) {
        *error = Text::tr("%1: an SQLite database, but not a state of %2 watch; it is left as it is")
                     .arg(file, QStringLiteral(SEARCHAGENT_NAME));
        return false;
    }
    return application != WatchStateSql::ApplicationId || checkLayout(version, error);
}

bool WatchState::open(const QString &name, bool createFolder, QString *error)
{
    file = name;
    bool missing = false;
    if (!inspect(&missing, error))
        return false;
    // Each run writes the file, and SQLite keeps its journal beside it: said here, not as
    // SQLite's "attempt to write a readonly database".
    const QString folder = QFileInfo(file).absolutePath();
    if (!missing && !QFileInfo(folder).isWritable()) {
        *error = Text::tr("%1: its folder %2 cannot be written to, and each run keeps SQLite's journal there; "
                          "make the folder writable or give --state FILE in another")
                     .arg(file, folder);
        return false;
    }
    const QFileInfo info(file);
    if (!missing && !info.isWritable()) {
        *error = info.ownerId() == ::geteuid()
                     ? Text::tr("%1: cannot be written to; make it writable (chmod u+w) or give --state FILE").arg(file)
                     : Text::tr("%1: belongs to %2, and you may not write it; run as %2, or give --state FILE of your own")
                           .arg(file, info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner());
        return false;
    }
    // An empty file (made by touch, say) becomes a new state, which only its user may read.
    if (!missing && info.size() == 0 && info.ownerId() == ::geteuid())
        ::chmod(QFile::encodeName(file).constData(), 0600);
    if (missing) {
        if (createFolder && !makeFolders(folder, error))
            return false;
        if (!QFileInfo(folder).isDir()) {
            *error = Text::tr("%1: its folder %2 does not exist").arg(file, folder);
            return false;
        }
        // Only its user may read what the user watches. Made here, through a symbolic link
        // that leads nowhere yet too; one that another run has just made is left as it is.
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            *error = Text::tr("%1: cannot make the state: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (fd >= 0)
            ::close(fd);
    }
    return connect(false, error);
}

bool WatchState::openToRead(const QString &name, bool *missing, QString *error)
{
    file = name;
    if (!inspect(missing, error))
        return false;
    return *missing || db.isOpen();
}

bool WatchState::run(const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (execute(query, statement))
        return true;
    *error = errorText;
    return false;
}
