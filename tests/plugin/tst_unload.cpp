// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT
// A host that lets Qt unload the agent's library may keep what the agent returned: no
// returned text may point into the library's memory. (QPluginLoader keeps plugins mapped
// by default; this host clears that hint before the first load, so this test runs alone.)

#include "httpsserver.h"
#include "marketpages.h"
#include "searchagentinterface.h"
#include "testcertificates.h"

#include <QFile>
#include <QPluginLoader>
#include <QtTest>

class TestUnload : public QObject
{
    Q_OBJECT

private slots:
    void resultsOutliveTheLibrary();
};

void TestUnload::resultsOutliveTheLibrary()
{
    LocalHttpsServer server;
    QString error;
    QVERIFY2(TestCertificates::setIdentity(server, TestCertificates::Identity::Trusted, &error), qPrintable(error));
    QVERIFY2(TestCertificates::trustCertificateFile(TestCertificates::caFile(), &error), qPrintable(error));
    const MarketSearch market(5, 1, 25);
    addMarketRoutes(server, market);
    QVERIFY(server.start());

    QPluginLoader loader;
    loader.setLoadHints(QLibrary::LoadHints());
    loader.setFileName(QStringLiteral(ZETTELBORD_PLUGIN));
    auto *agent = qobject_cast<SearchAgentInterface *>(loader.instance());
    QVERIFY2(agent, qPrintable(loader.errorString()));
    const QList<SearchItem> items = agent->search(server.url(MarketSearch::pagePath(1)), 1);
    const QString auxiliary = agent->auxiliaryText();
    const QStringList identity{agent->name(), agent->identifier(), agent->shortName(), agent->lastError()};
    QCOMPARE(items.size(), 25);
    bool someHaveNoImage = false;
    for (const SearchItem &item : items)
        someHaveNoImage = someHaveNoImage || item.imageUrl.isEmpty();
    QVERIFY(someHaveNoImage);

    delete loader.instance();
    QVERIFY(loader.unload());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("libzettelbordde"), "the library is still mapped");

    QCOMPARE(auxiliary, QString(""));
    QVERIFY(!auxiliary.isNull());
    QCOMPARE(identity.join('|'), QStringLiteral("Zettlbord.de|Zettelbord.de#1#1|Z|"));
    const QList<MarketAd> expected = market.adsOfPage(1);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i).title, expected.at(i).title);
        QCOMPARE(items.at(i).imageUrl, expected.at(i).imageUrl);
        QCOMPARE(items.at(i).description, expected.at(i).description);
        QCOMPARE(items.at(i).startTime.secsTo(items.at(i).endTime) / 86400, 31);
    }
}

QTEST_GUILESS_MAIN(TestUnload)
#include "tst_unload.moc"
