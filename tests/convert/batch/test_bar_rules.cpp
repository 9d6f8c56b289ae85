/*
 * Checks the pure rules behind the batch progress bar: the wait caption shown while a file runs,
 * the caption left when the bar closes, which polls move the bar, how far it creeps for each file,
 * and the half-to-even rounding the creep relies on. Each data function feeds rows to the slot of
 * the same name, which compares one call with the expected column, and no Qt application object is
 * created because none of these rules needs one.
 */
#include "convert/batch/bar_rules.h"
#include "platform/system/app_error.h"

#include <QtTest>

class TestBarRules : public QObject {
    Q_OBJECT
private slots:
    void waitCaption_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<qint64>("poll");
        QTest::addColumn<QString>("expected");
        // The counter in the caption is the poll less 50, so poll 50 shows 0, 51 shows 1 and 36050
        // shows 36000.
        QTest::newRow("first wait caption")
            << "Processing: clip.mp4" << qint64(50) << "Processing: clip.mp4, Please wait.. 0";
        QTest::newRow("next poll")
            << "Processing: clip.mp4" << qint64(51) << "Processing: clip.mp4, Please wait.. 1";
        // With an empty base the caption begins at the wait text, with no leading comma and space.
        QTest::newRow("empty base has no comma") << "" << qint64(50) << "Please wait.. 0";
        QTest::newRow("hours into the wait")
            << "Processing: a.mp4" << qint64(36050) << "Processing: a.mp4, Please wait.. 36000";
    }
    void waitCaption() {
        QFETCH(QString, base);
        QFETCH(qint64, poll);
        QFETCH(QString, expected);
        QCOMPARE(WaitCaption(base, poll), expected);
    }

    void closingCaption() {
        QCOMPARE(ClosingCaption(QStringLiteral("Processing: a.mp4")),
                 QStringLiteral("Processing: a.mp4"));
        // An empty base falls back to a fixed title rather than an empty caption.
        QCOMPARE(ClosingCaption(QString()), QStringLiteral("Progress Bar"));
    }

    void pollsThatMoveThePosition_data() {
        QTest::addColumn<qint64>("poll");
        QTest::addColumn<bool>("moves");
        // The rows mark poll 50 and every 150th poll after it as moves: 50, 200 and 350 move,
        // while 49, 51 and 199 do not.
        QTest::newRow("first poll") << qint64(1) << false;
        QTest::newRow("before the wait caption") << qint64(49) << false;
        QTest::newRow("first wait caption") << qint64(50) << true;
        QTest::newRow("just after") << qint64(51) << false;
        QTest::newRow("one short of the next step") << qint64(199) << false;
        QTest::newRow("second step") << qint64(200) << true;
        QTest::newRow("third step") << qint64(350) << true;
    }
    void pollsThatMoveThePosition() {
        QFETCH(qint64, poll);
        QFETCH(bool, moves);
        QCOMPARE(PollMovesPosition(poll), moves);
    }

    // The rows fit a step of 10 over the file count, rounded half to even and added once per move
    // after poll 50, capped at start plus 100 over the count less that step; for 4 files from 50,
    // poll 1700 is 11 moves, 50 + 22 = 72, and poll 1850 would make 74 but stops at 73.
    void creepingPosition_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<qint64>("poll");
        QTest::addColumn<int>("expected");
        // Four files, the second one: step 2.5 rounds to 2, the cap 73.
        QTest::newRow("4 files, poll 50") << 4 << 50 << qint64(50) << 50;
        QTest::newRow("4 files, poll 200") << 4 << 50 << qint64(200) << 52;
        QTest::newRow("4 files, poll 350") << 4 << 50 << qint64(350) << 54;
        QTest::newRow("4 files, one step below the cap") << 4 << 50 << qint64(1700) << 72;
        QTest::newRow("4 files, reaches the cap") << 4 << 50 << qint64(1850) << 73;
        QTest::newRow("4 files, stays at the cap") << 4 << 50 << qint64(50000) << 73;
        // One file: step 10, the cap 190, past the end of the bar.
        QTest::newRow("1 file, poll 50") << 1 << 100 << qint64(50) << 100;
        QTest::newRow("1 file, poll 200") << 1 << 100 << qint64(200) << 110;
        QTest::newRow("1 file, poll 350") << 1 << 100 << qint64(350) << 120;
        QTest::newRow("1 file, at the cap") << 1 << 100 << qint64(1400) << 190;
        QTest::newRow("1 file, stays at the cap") << 1 << 100 << qint64(9950) << 190;
        // From 20 files on the step is 0 (0.5 rounds to 0): the bar stays where it began.
        QTest::newRow("20 files") << 20 << 40 << qint64(50000) << 40;
        QTest::newRow("25 files") << 25 << 44 << qint64(50000) << 44;
        // Three files: 3.33 rounds down, the cap 63.33 too.
        QTest::newRow("3 files, poll 200") << 3 << 33 << qint64(200) << 36;
        QTest::newRow("3 files, at the cap") << 3 << 33 << qint64(50000) << 63;
        // Eight files: the cap 12.5 goes to the even 12, not 13.
        QTest::newRow("8 files, cap on a half") << 8 << 1 << qint64(50000) << 12;
    }
    void creepingPosition() {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(qint64, poll);
        QFETCH(int, expected);
        QCOMPARE(CreepingPosition(start, count, poll), expected);
    }

    void creepingPositionWithoutFilesIsAFailure() {
        // A count of zero throws AppError rather than returning a position.
        QVERIFY_THROWS_EXCEPTION(AppError, CreepingPosition(0, 0, 50));
    }

    void roundHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Ties go to the even neighbour, so 2.5 and 0.5 fall while 3.5 and 1.5 rise; values off
        // the half, such as 2.6 and 3.33, round to the nearest.
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        // Negative ties follow the same rule: -0.5 gives 0 and -1.5 gives -2.
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("3.33") << 3.33 << 3;
        QTest::newRow("2.6") << 2.6 << 3;
        QTest::newRow("whole") << 7.0 << 7;
    }
    void roundHalfToEven() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(RoundHalfToEven(value), expected);
    }
};

QTEST_APPLESS_MAIN(TestBarRules)
#include "test_bar_rules.moc"
