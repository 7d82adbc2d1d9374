// SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
// SPDX-License-Identifier: MIT

#include "boundedtext.h"
#include "characterreferences.h"

#include <QtTest>

// Both rules are checked by table: a _data slot fills rows of input and expected text, and Qt Test
// runs the slot of the same name once per row, which fetches the columns by name. The reference
// rows go through decodeCharacterReferences(), the others through BoundedText::cut() and, where
// the text survives a round trip through Latin-1, through cutLatin1() too. The rows share no
// state, so a new case needs only a new row.
class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void characterReferences_data();
    void characterReferences();
    void cut_data();
    void cut();
};

void TestTextRules::characterReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("the markup's own") << "&amp;&quot;&lt;&gt;&#39;&apos;" << "&\"<>''";
    QTest::newRow("named") << "Tisch &amp; St&uuml;hle &quot;neu&quot;" << "Tisch & Stühle \"neu\"";
    QTest::newRow("euro, dashes, quotes") << "5&euro; &ndash; &bdquo;gut&ldquo;" << "5€ – „gut“";
    QTest::newRow("a link's query") << "/s/k0?p=2&amp;sort=price" << "/s/k0?p=2&sort=price";
    QTest::newRow("decimal") << "a &#8211; b" << "a – b";
    QTest::newRow("hexadecimal, any case") << "&#228;&#xE4;&#XfC;" << "ääü";
    QTest::newRow("beyond the first plane") << "&#128690;&#x1F6B2;" << QString::fromUtf8("🚲🚲");
    QTest::newRow("no character: U+FFFD") << "&#0;&#xD800;&#1114112;&#x110000;" << QString(4, QChar::ReplacementCharacter);
    QTest::newRow("zero-padded, as a browser reads it") << "&#0000000065;" << "A";
    QTest::newRow("digits without end") << "&#" + QString(50, '9') + ";" << QString(QChar::ReplacementCharacter);
    QTest::newRow("not a reference, kept") << "&bogus; & allein &amp &#abc; &#; &#x; &#12a;"
                                           << "&bogus; & allein &amp &#abc; &#; &#x; &#12a;";
    QTest::newRow("names are case-sensitive") << "&AMP; &Uuml;" << "&AMP; Ü";
    QTest::newRow("no reference at all") << "Fahrrad 28\"" << "Fahrrad 28\"";
    // The ampersand that a reference yields is not read again: decoding goes on behind the
    // semicolon, where "amp;" is plain text.
    QTest::newRow("decoded once") << "&amp;amp;" << "&amp;";
    QTest::newRow("at the end") << "a&" << "a&";
}

void TestTextRules::characterReferences()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(decodeCharacterReferences(text), decoded);
}

void TestTextRules::cut_data()
{
    const QString bike = QString::fromUtf8("🚲");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("cut");
    QTest::newRow("fits") << "Fahrrad" << 7 << "Fahrrad";
    QTest::newRow("one too many") << "Fahrrad" << 6 << QString::fromUtf8("Fahrr…");
    // Five UTF-16 units, as the bicycle takes two. A limit of 4 leaves three beside the mark, the
    // third is the pair's first half, so it goes too and the result is one unit under the limit.
    QTest::newRow("a pair is not split") << "ab" + bike + "d" << 4 << QString::fromUtf8("ab…");
    QTest::newRow("a pair that fits stays") << "a" + bike + "cd" << 4 << "a" + bike + QString::fromUtf8("…");
    QTest::newRow("no room but for the mark") << "Fahrrad" << 1 << QString::fromUtf8("…");
}

void TestTextRules::cut()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, cut);
    QCOMPARE(BoundedText::cut(text, maxChars), cut);
    // size() counts UTF-16 units, as cut() does.
    QVERIFY(BoundedText::cut(text, maxChars).size() <= maxChars);
    // A header's bytes, read as Latin-1, are cut the same.
    if (QString::fromLatin1(text.toLatin1()) == text)
        QCOMPARE(BoundedText::cutLatin1(text.toLatin1(), maxChars), cut);
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
