// The folder scan's name test on Windows reads each character in the ANSI code page, as the
// scan's rules have it: the characters Windows-1252 keeps from 128 to 159 (the euro sign, the
// dashes, the typographic quotes) mark a folder as unusable, and so does any character that
// code page cannot represent. Wine's ANSI code page here is Windows-1252.
#include "filelist/folder_scan.h"
#include "platform/system/ansi_characters.h"

#include <QTest>

class TestFolderNamesWindows : public QObject {
    Q_OBJECT
private slots:
    void valuesAreTheCodePages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("plain") << QStringLiteral("a ?") << QList<int>{97, 32, 63};
        QTest::newRow("accented") << QStringLiteral(u"\u00e9\u00ff") << QList<int>{233, 255};
        QTest::newRow("euro and en dash")
            << QStringLiteral(u"\u20ac\u2013") << QList<int>{128, 150};
        QTest::newRow("outside the code page")
            << QStringLiteral(u"\u4e2d\u0436") << QList<int>{63, 63};
        QTest::newRow("a pair of surrogates is one character")
            << QStringLiteral(u"\U0001F600x") << QList<int>{63, 120};
    }
    void valuesAreTheCodePages() {
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        QCOMPARE(AnsiCharacterValues(text), values);
    }

    void namesAreTestedInTheCodePage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bad");
        QTest::newRow("plain") << QStringLiteral("Holiday 2021") << false;
        QTest::newRow("accented") << QStringLiteral(u"Caf\u00e9") << false;
        QTest::newRow("no-break space") << QStringLiteral(u"a\u00a0b") << false;
        QTest::newRow("euro sign") << QStringLiteral(u"\u20ac prices") << true;
        QTest::newRow("en dash") << QStringLiteral(u"2020\u20132021") << true;
        QTest::newRow("typographic quote") << QStringLiteral(u"\u201cbest\u201d") << true;
        QTest::newRow("outside the code page") << QStringLiteral(u"\u4e2d\u6587") << true;
        QTest::newRow("question mark") << QStringLiteral("why?") << true;
    }
    void namesAreTestedInTheCodePage() {
        QFETCH(QString, name);
        QFETCH(bool, bad);
        QCOMPARE(HasBadNameCharacters(name), bad);
    }
};

QTEST_GUILESS_MAIN(TestFolderNamesWindows)
#include "test_folder_names_windows.moc"
