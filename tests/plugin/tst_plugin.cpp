// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// The built agent as a host meets it: through QPluginLoader and the interface header only.

#include "searchagentinterface.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <QtTest>

namespace {

// Global because a Qt message handler is a plain function pointer with no object to keep state in.
// recordMessage() fills it, loggedOncePerObject() compares it, and init() empties it before each
// test.
QStringList infoMessages;
// Sticky: one info message with a file, line or function sets it until init() resets it, whatever
// comes later.
bool messagesHadContext = false;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Other message types are neither recorded nor passed on to the previous handler, so they go
    // nowhere while a test runs.
    if (type == QtInfoMsg) {
        infoMessages << message;
        messagesHadContext = messagesHadContext || context.file || context.line || context.function;
    }
}

} // namespace

// The tests share one loader and so one root object: instance() creates it at the first call and
// returns the same one until somebody deletes it.
class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void metaData();
    void casts_data();
    void casts();
    void identity();
    void loggedOncePerObject();

private:
    QPluginLoader loader{QStringLiteral(ZETTELBORD_PLUGIN)};
    QtMessageHandler previousHandler = nullptr;
};

void TestPlugin::init()
{
    infoMessages.clear();
    messagesHadContext = false;
    previousHandler = qInstallMessageHandler(recordMessage);
}

void TestPlugin::cleanup()
{
    // QtTest calls cleanup() after a failed test too. Without this, the next init() would save
    // recordMessage itself as the previous handler, and the original would be lost.
    qInstallMessageHandler(previousHandler);
}

void TestPlugin::metaData()
{
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value("IID").toString(), QStringLiteral("ZP.Inseratix.SearchAgentInterface"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("ZettelbordDe"));
    const QJsonObject own = meta.value("MetaData").toObject();
    // Comparing the whole key list makes an additional key fail as well as a missing one.
    QCOMPARE(own.keys(), QStringList{"Keys"});
    QVERIFY(own.value("Keys").isArray());
    QVERIFY(own.value("Keys").toArray().isEmpty());
    // Qt adds these two itself and their values depend on the build, so only their presence is
    // checked.
    QVERIFY(meta.contains("version"));
    QVERIFY(meta.contains("debug"));
}

void TestPlugin::casts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("toInterface");
    QTest::addColumn<bool>("toObject");
    // In each row at most one flag is true; with both false the cast must give null.
    QTest::newRow("interface identifier") << QByteArray("ZP.Inseratix.SearchAgentInterface") << true << false;
    QTest::newRow("interface class name") << QByteArray("SearchAgentInterface") << true << false;
    QTest::newRow("agent class name") << QByteArray("ZettelbordDe") << false << true;
    QTest::newRow("QObject") << QByteArray("QObject") << false << true;
    QTest::newRow("unknown") << QByteArray("Nothing") << false << false;
}

void TestPlugin::casts()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, toInterface);
    QFETCH(bool, toObject);
    QObject *root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    void *cast = root->qt_metacast(name.constData());
    auto *agent = qobject_cast<SearchAgentInterface *>(root);
    QVERIFY(agent);
    // The interface and QObject are separate bases and may lie at different addresses within the
    // object, so the raw pointer shows which base a name led to.
    if (toInterface)
        QCOMPARE(cast, static_cast<void *>(agent));
    else if (toObject)
        QCOMPARE(cast, static_cast<void *>(root));
    else
        QCOMPARE(cast, nullptr);
    QCOMPARE(root->qt_metacast(nullptr), nullptr);
    QCOMPARE(root->metaObject()->className(), "ZettelbordDe");
    QCOMPARE(root->parent(), nullptr);
}

void TestPlugin::identity()
{
    const auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY(agent);
    QCOMPARE(agent->name(), QStringLiteral("Zettlbord.de"));
    QCOMPARE(agent->identifier(), QStringLiteral("Zettelbord.de#1#1"));
    QCOMPARE(agent->shortName(), QStringLiteral("Z"));
    const QColor colour = agent->color();
    QCOMPARE(colour.red(), 255);
    QCOMPARE(colour.green(), 204);
    QCOMPARE(colour.blue(), 0);
    QCOMPARE(colour.alpha(), 255);
    QVERIFY(agent->auxiliaryText().isEmpty());
    // isEmpty() is also true for a null string, so the difference needs a check of its own.
    QVERIFY(!agent->auxiliaryText().isNull());
    QCOMPARE(agent->auxiliaryFlag(), false);
}

void TestPlugin::loggedOncePerObject()
{
    // Start from no object, so that creating one is seen here.
    delete loader.instance();

    QPointer<QObject> first = loader.instance();
    QVERIFY(first);
    QCOMPARE(loader.instance(), first.data());
    // One entry only: the object deleted above came from an earlier test, before init() emptied
    // the list, and the second instance() call returns the existing object.
    QCOMPARE(infoMessages, QStringList{"\"Zettlbord.de\" loaded"});
    QVERIFY(!messagesHadContext);
    QVERIFY(qobject_cast<SearchAgentInterface *>(first.data())->lastError().isNull());

    // Deleting the object leaves the library loaded; the next instance() creates a new object,
    // which logs again and starts without an error.
    delete first.data();
    QVERIFY(!first);
    QObject *second = loader.instance();
    QVERIFY(second);
    QCOMPARE(infoMessages, QStringList({"\"Zettlbord.de\" loaded", "\"Zettlbord.de\" loaded"}));
    QVERIFY(qobject_cast<SearchAgentInterface *>(second)->lastError().isNull());
}

QTEST_GUILESS_MAIN(TestPlugin)
#include "tst_plugin.moc"
