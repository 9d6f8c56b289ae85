/*
 * Checks ProgressPercentIn against a table of encoder outputs, each row pairing raw bytes with the
 * percent expected, -1 for none. The rows require the last readable "(N%)" mark to win, a mark
 * that is cut short or malformed to give way to an earlier one, and spaces before the digits to be
 * allowed.
 */
#include "convert/job/encoder_progress.h"

#include <QtTest>

class TestEncoderProgress : public QObject {
    Q_OBJECT
private slots:
    void progressPercentIsTheLastMark_data() {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("percent"); // -1 for none
        QTest::newRow("nothing") << QByteArray() << -1;
        QTest::newRow("banner only") << QByteArray("MEncoder 1.5 (Debian)\n") << -1;
        QTest::newRow("one line")
            << QByteArray("Pos:   1.2s     30f (40%)  0.00fps Trem:   0min   0mb  A-V:0.008") << 40;
        QTest::newRow("last of several")
            << QByteArray("Pos:   0.1s      1f ( 9%)\rPos:   0.2s      2f (18%)\rPos:   0.3s      "
                          "3f (27%) 0.00fps\r")
            << 27;
        QTest::newRow("hundred") << QByteArray("Pos:   0.9s     10f (100%)\r") << 100;
        QTest::newRow("zero") << QByteArray("Pos:   0.0s      0f (0%)\r") << 0;
        QTest::newRow("cut before the end")
            << QByteArray("Pos:   0.1s      1f (12%)\rPos:   0.2s      2f (3") << 12;
        // The 1000% mark is expected to be passed over, leaving the earlier 55: a mark above a
        // hundred does not count.
        QTest::newRow("over a hundred") << QByteArray("(55%) then (1000%)") << 55;
        QTest::newRow("no opening bracket") << QByteArray("done 45%)") << -1;
        QTest::newRow("not digits") << QByteArray("(4a%)") << -1;
        QTest::newRow("padded") << QByteArray("Pos:   0.1s      1f (  7%)\r") << 7;
        // Unlike leading padding, a space between the digits makes the mark unreadable rather than
        // 45.
        QTest::newRow("space inside") << QByteArray("(4 5%)") << -1;
    }
    void progressPercentIsTheLastMark() {
        QFETCH(QByteArray, output);
        QFETCH(int, percent);
        // value_or(-1) turns an empty result into the table's -1, so a real 0, as in the zero row,
        // stays distinct from no mark at all.
        QCOMPARE(ProgressPercentIn(output).value_or(-1), percent);
    }
};

QTEST_GUILESS_MAIN(TestEncoderProgress)
#include "test_encoder_progress.moc"
