// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
//
// Each capture in tests/fixtures (made by scripts/fixture.sh) replayed offline and searched
// through the plugin as the host loads it: the records must be those its .json expects,
// field by field. A difference names the fixture, the ad, the field and both values.

#include "filecontent.h"
#include "httpsserver.h"
#include "replay.h"
#include "testcertificates.h"

#include "output/recordformat.h"
#include "searchagentinterface.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

namespace {

// The value goes into a one-element array because a JSON document's root here must be an array or
// object; cutting off the two brackets leaves the bare value. A string keeps its quotes, so "5"
// and the number 5 read differently in a message.
QString shown(const QJsonValue &value)
{
    // Put in an array, an undefined value would turn into null, and a field that is absent would
    // read like one that is null.
    if (value.isUndefined())
        return QStringLiteral("nothing");
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

// The index counts from 0 and the text from 1: the first record without an id is "#1 (no id)". An
// id that is not a JSON string counts as none.
QString keyOf(const QJsonObject &record, int index)
{
    const QString id = record.value(QLatin1String("id")).toString();
    return id.isEmpty() ? QStringLiteral("#%1 (no id)").arg(index + 1) : id;
}

// The records' differences: an ad expected and not read, read and not expected, and each
// field whose value is another. Ads are matched by id (by place when they have none).
QStringList differences(const QString &fixture, const QJsonArray &expected, const QJsonArray &read)
{
    QStringList found;
    QMap<QString, QJsonObject> readByKey;
    QStringList readOrder;
    for (int i = 0; i < read.size(); ++i) {
        // Of two ads with one id the map keeps the later, but readOrder keeps both places, so a
        // repeat on one side alone still makes the orders differ.
        readByKey.insert(keyOf(read.at(i).toObject(), i), read.at(i).toObject());
        readOrder << keyOf(read.at(i).toObject(), i);
    }
    QStringList expectedOrder;
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject want = expected.at(i).toObject();
        const QString key = keyOf(want, i);
        expectedOrder << key;
        if (!readByKey.contains(key)) {
            found << QStringLiteral("%1: ad %2 expected, not read").arg(fixture, key);
            continue;
        }
        const QJsonObject got = readByKey.value(key);
        // Fields of both sides are taken, so that one present in only one record is compared too:
        // its missing side is undefined, which equals no present value, not even null.
        QStringList fields = want.keys() + got.keys();
        fields.removeDuplicates();
        std::sort(fields.begin(), fields.end());
        for (const QString &field : qAsConst(fields)) {
            if (want.value(field) != got.value(field))
                found << QStringLiteral("%1: ad %2, field %3: expected %4, read %5")
                             .arg(fixture, key, field, shown(want.value(field)), shown(got.value(field)));
        }
    }
    for (const QString &key : qAsConst(readOrder)) {
        if (!expectedOrder.contains(key))
            found << QStringLiteral("%1: ad %2 read, not expected").arg(fixture, key);
    }
    // Order is compared only when nothing else differs, since a missing or extra ad makes the two
    // lists unequal anyway. Expected "7 8" against read "8 7" ends up here.
    if (found.isEmpty() && readOrder != expectedOrder)
        found << QStringLiteral("%1: the ads in another order: expected %2, read %3")
                     .arg(fixture, expectedOrder.join(QLatin1Char(' ')), readOrder.join(QLatin1Char(' ')));
    return found;
}

} // namespace

class TestFixtures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fixtures_data();
    void fixtures();
    void differenceNamesTheField_data();
    void differenceNamesTheField();

private:
    // The fixture's replay searched through the plugin, as searchagent search --raw --format
    // json prints it, less the ads' times and with the captured site's addresses.
    bool readFixture(const QString &name, QJsonArray *records, QString *error);

    QPluginLoader loader{QStringLiteral(ZETTELBORD_PLUGIN)};
    // Set once in initTestCase and used by every search; the object belongs to the loader, so it
    // is not deleted here.
    SearchAgentInterface *agent = nullptr;
};

// Runs once before the tests, and a failure here keeps them from running. The certificate
// authority has to be trusted before the first search, as each replay is served over TLS.
void TestFixtures::initTestCase()
{
    QString error;
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
}

// Appends to records, so the caller passes an empty array. On false, error holds the reason and
// records is untouched.
bool TestFixtures::readFixture(const QString &name, QJsonArray *records, QString *error)
{
    const QString base = QStringLiteral(FIXTURES_DIR "/") + name;
    Replay replay;
    if (!replay.load(contentOf(base + QStringLiteral(".warc.gz")), error))
        return false;
    LocalHttpsServer server;
    if (!TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, error) || !server.start()) {
        *error = QStringLiteral("the replay's server did not start: ") + *error;
        return false;
    }
    replay.serveOn(server);
    const QUrl start = replay.firstAddress(server);
    const QList<SearchItem> items = agent->search(start, replay.answers());
    // Without its path the address is scheme, host and port, so the replacement below swaps the
    // origin and leaves the rest of each address as it was.
    const QByteArray own = server.url().adjusted(QUrl::RemovePath).toEncoded();
    const QByteArray captured = replay.capturedOrigin();
    QByteArray json;
    writeRecords(items, start, QStringLiteral("json"), false, [&json](const QByteArray &bytes) {
        json += bytes;
        return true;
    });
    // Done on the text before it is parsed, so that addresses in whatever field are changed in one
    // go.
    json.replace(own, captured);
    for (const QJsonValue &value : QJsonDocument::fromJson(json).array()) {
        QJsonObject record = value.toObject();
        // The comparison looks at fields of both sides, so an expected file must leave out both
        // times as well, or they are reported as read "nothing".
        record.remove(QLatin1String("startTime"));
        record.remove(QLatin1String("endTime"));
        *records << record;
    }
    return true;
}

void TestFixtures::fixtures_data()
{
    QTest::addColumn<QString>("name");
    const QStringList captures =
        QDir(QStringLiteral(FIXTURES_DIR)).entryList({QStringLiteral("*.warc.gz")}, QDir::Files, QDir::Name);
    // With no capture there would be no rows, and nothing would be compared.
    QVERIFY2(!captures.isEmpty(), "no fixture in " FIXTURES_DIR);
    for (const QString &capture : captures) {
        // "marketplace.warc.gz" less its 8 last characters gives "marketplace", the stem shared
        // with the .json file.
        const QString name = capture.chopped(int(qstrlen(".warc.gz")));
        QTest::newRow(qPrintable(name)) << name;
    }
}

void TestFixtures::fixtures()
{
    QFETCH(QString, name);
    QJsonParseError parsed{};
    const QJsonDocument expected = QJsonDocument::fromJson(contentOf(QStringLiteral(FIXTURES_DIR "/") + name + ".json"), &parsed);
    // Malformed JSON gives a null document and fails here, as does a file whose root is an object.
    QVERIFY2(expected.isArray(), qPrintable(name + ".json: " + parsed.errorString()));
    QJsonArray read;
    QString error;
    QVERIFY2(readFixture(name, &read, &error), qPrintable(name + ": " + error));
    const QStringList found = differences(name, expected.array(), read);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestFixtures::differenceNamesTheField_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a title") << "title";
    QTest::newRow("a price") << "price";
    QTest::newRow("an ad more") << "more";
    QTest::newRow("an ad less") << "less";
}

// An expected value changed here, not in a committed fixture: the comparison names it.
void TestFixtures::differenceNamesTheField()
{
    QFETCH(QString, change);
    QJsonArray read;
    QString error;
    QVERIFY2(readFixture(QStringLiteral("marketplace"), &read, &error), qPrintable(error));
    // The changes below are made to the second ad.
    QVERIFY(read.size() >= 2);
    // Expected starts as a copy of what was read, so the one change made below is the only
    // difference, whatever the fixture's .json says.
    QJsonArray expected = read;
    QJsonObject second = expected.at(1).toObject();
    const QString id = second.value("id").toString();
    QString said;
    if (change == QLatin1String("title")) {
        second.insert("title", "Sofa, grau");
        expected[1] = second;
        said = QStringLiteral("marketplace: ad %1, field title: expected \"Sofa, grau\", read %2")
                   .arg(id, shown(read.at(1).toObject().value("title")));
    } else if (change == QLatin1String("price")) {
        second.insert("price", 99999);
        expected[1] = second;
        said = QStringLiteral("marketplace: ad %1, field price: expected 99999, read %2")
                   .arg(id, shown(read.at(1).toObject().value("price")));
    } else if (change == QLatin1String("more")) {
        // A copy of the second ad under another id, put last so that the ads before it keep their
        // places.
        second.insert("id", "1234567");
        expected.append(second);
        said = QStringLiteral("marketplace: ad 1234567 expected, not read");
    } else {
        expected.removeAt(1);
        said = QStringLiteral("marketplace: ad %1 read, not expected").arg(id);
    }
    // The whole list is compared: one change must give exactly one message, with none about order
    // after an ad is added or removed.
    QCOMPARE(differences(QStringLiteral("marketplace"), expected, read), QStringList{said});
}

QTEST_GUILESS_MAIN(TestFixtures)
#include "tst_fixtures.moc"
