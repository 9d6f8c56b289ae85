/*
 * Checks FileListModel without an application object. It covers the exact-match lookup IsInList
 * and that it stays in step with add, addMany, setText, removeAt and clear. It checks one-based
 * positions for text, setText and removeAt against Qt's zero-based indexes. It also checks that
 * positions outside 1 to count throw AppError and leave the list unchanged.
 */
#include "filelist/file_list_model.h"
#include "platform/system/app_error.h"

#include <QSignalSpy>
#include <QTest>

class TestFileListModel : public QObject {
    Q_OBJECT
private slots:
    void isInListIsExact_data();
    void isInListIsExact();
    void isInListFollowsEveryChange();
    void positionsAreOneBased();
    void positionsOutsideTheListFail_data();
    void positionsOutsideTheListFail();
};

// Matching is exact text comparison: letter case, trailing spaces and prefixes all count as
// different.
void TestFileListModel::isInListIsExact_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("expected");

    const QStringList one = {QStringLiteral("C:\\A.mp4")};
    QTest::newRow("same text") << one << QStringLiteral("C:\\A.mp4") << true;
    QTest::newRow("other letter case") << one << QStringLiteral("c:\\a.mp4") << false;
    QTest::newRow("trailing space") << one << QStringLiteral("C:\\A.mp4 ") << false;
    QTest::newRow("a prefix of an entry") << one << QStringLiteral("C:\\A") << false;
    QTest::newRow("empty list") << QStringList() << QStringLiteral("C:\\A.mp4") << false;
    // An empty probe against an empty list is still false.
    QTest::newRow("empty text, empty list") << QStringList() << QString() << false;
    QTest::newRow("last of many") << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4"),
                                                 QStringLiteral("/c.mp4")}
                                  << QStringLiteral("/c.mp4") << true;
}

void TestFileListModel::isInListIsExact() {
    QFETCH(QStringList, entries);
    QFETCH(QString, probe);
    QFETCH(bool, expected);
    FileListModel list;
    for (const QString& entry : entries)
        list.add(entry);
    QCOMPARE(list.IsInList(probe), expected);
}

// The lookup is kept beside the entries; it must agree with them after every kind of change.
void TestFileListModel::isInListFollowsEveryChange() {
    const QString a = QStringLiteral("/v/a.mp4");
    const QString b = QStringLiteral("/v/b.mp4");
    FileListModel list;
    // Two equal entries: removing one must keep the path listed until the second goes.
    list.add(a);
    list.add(a);
    QCOMPARE(list.count(), 2);
    list.removeAt(1);
    QVERIFY(list.IsInList(a));
    list.removeAt(1);
    QVERIFY(!list.IsInList(a));

    list.addMany({a, b});
    // Overwriting position 1 with b drops a from the lookup. Writing a over position 2 brings a
    // back, and b stays listed at position 1.
    list.setText(1, b);
    QVERIFY(!list.IsInList(a));
    QVERIFY(list.IsInList(b));
    list.setText(2, a);
    QVERIFY(list.IsInList(a));
    QVERIFY(list.IsInList(b));

    list.clear();
    QCOMPARE(list.count(), 0);
    QVERIFY(!list.IsInList(a));
    QVERIFY(!list.IsInList(b));
}

void TestFileListModel::positionsAreOneBased() {
    FileListModel list;
    list.addColumn(QStringLiteral("MP4 File(s)"));
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.add(QStringLiteral("/1.mp4"));
    list.addMany({QStringLiteral("/2.mp4"), QStringLiteral("/3.mp4")});
    // add and addMany each emit a single rowsInserted, so addMany inserts its paths as one range.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(list.text(1), QStringLiteral("/1.mp4"));
    QCOMPARE(list.text(3), QStringLiteral("/3.mp4"));
    // Qt index row 2 is position 3, since the model's own positions are one-based.
    QCOMPARE(list.data(list.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("/3.mp4"));
    // Position 2 is /2.mp4, the middle entry.
    list.removeAt(2);
    QCOMPARE(list.entries(), (QStringList{QStringLiteral("/1.mp4"), QStringLiteral("/3.mp4")}));
    QCOMPARE(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("MP4 File(s)"));
}

// 0 and negatives lie below the first position; 3 is one past the last of the two entries.
void TestFileListModel::positionsOutsideTheListFail_data() {
    QTest::addColumn<int>("position");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("count + 1") << 3;
}

void TestFileListModel::positionsOutsideTheListFail() {
    QFETCH(int, position);
    FileListModel list;
    list.addMany({QStringLiteral("/1.mp4"), QStringLiteral("/2.mp4")});
    QVERIFY_THROWS_EXCEPTION(AppError, list.text(position));
    QVERIFY_THROWS_EXCEPTION(AppError, list.setText(position, QStringLiteral("/x.mp4")));
    QVERIFY_THROWS_EXCEPTION(AppError, list.removeAt(position));
    // A failed call changes nothing; the rejected setText does not put /x.mp4 into the lookup.
    QCOMPARE(list.count(), 2);
    QVERIFY(!list.IsInList(QStringLiteral("/x.mp4")));
}

QTEST_APPLESS_MAIN(TestFileListModel)
#include "test_file_list_model.moc"
