/*
 * Table test of EdgeScrollTarget. From the pointer's height in the viewport, the viewport height,
 * a row height of 16, the one-based position under the pointer and the entry count, it returns the
 * entry to reveal, or 0 for none.
 */
#include "filelist/edge_scroll.h"

#include <QTest>

class TestFileListEdgeScroll : public QObject {
    Q_OBJECT
private slots:
    void target_data();
    void target();
};

// A list whose viewport is 160 pixels high with rows of 16 and ten entries, unless a case says
// otherwise.
void TestFileListEdgeScroll::target_data() {
    QTest::addColumn<int>("pointerY");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

    QTest::newRow("top zone, first entry: nothing above") << 15 << 160 << 1 << 10 << 0;
    QTest::newRow("top zone, second entry: the first") << 15 << 160 << 2 << 10 << 1;
    QTest::newRow("top edge itself") << 0 << 160 << 7 << 10 << 6;
    // Both zones are one row high. y below 16 is the top zone and y from 144 (160 minus 16) is the
    // bottom zone, so 15, 16, 143 and 144 mark the borders.
    QTest::newRow("just below the top zone") << 16 << 160 << 7 << 10 << 0;
    QTest::newRow("middle") << 80 << 160 << 5 << 10 << 0;
    QTest::newRow("just above the bottom zone") << 143 << 160 << 5 << 10 << 0;
    // In the bottom zone the result is the position plus one, and in the top zone the position
    // minus one, while such an entry exists.
    QTest::newRow("bottom zone: the next entry") << 144 << 160 << 5 << 10 << 6;
    QTest::newRow("bottom edge itself") << 159 << 160 << 9 << 10 << 10;
    QTest::newRow("bottom zone, last entry: nothing below") << 150 << 160 << 10 << 10 << 0;
    QTest::newRow("a list of one") << 150 << 160 << 1 << 1 << 0;
    // In a list too low for two zones the top rule comes first.
    QTest::newRow("low list, top rule first") << 5 << 20 << 4 << 10 << 3;
    // With a height of 20 the bottom zone starts at 4, so y = 5 lies in both zones. With nothing
    // above entry 1, the bottom rule gives entry 2.
    QTest::newRow("low list, first entry: the next") << 5 << 20 << 1 << 10 << 2;
}

void TestFileListEdgeScroll::target() {
    QFETCH(int, pointerY);
    QFETCH(int, height);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, expected);
    QCOMPARE(EdgeScrollTarget(pointerY, height, 16, position, count), expected);
}

QTEST_APPLESS_MAIN(TestFileListEdgeScroll)
#include "test_file_list_edge_scroll.moc"
