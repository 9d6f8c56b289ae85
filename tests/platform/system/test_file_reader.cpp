/*
 * Checks FileReader, which opens a file by path and reads byte ranges at given offsets. One
 * 16-byte file is first read at offset 12 and then at each row's offset, so a position left behind
 * by the earlier read would show. Opening fails for folders, for missing paths and, on Unix, for
 * named pipes. A reader that failed reports why through openError and gives empty reads.
 */
#include "platform/system/file_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestFileReader : public QObject {
    Q_OBJECT
private slots:
    void readsAtAnyOffset_data();
    void readsAtAnyOffset();
    void opensRegularFilesOnly();
};

void TestFileReader::readsAtAnyOffset_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("start") << qint64(0) << qint64(4) << QByteArray("RIFF");
    QTest::newRow("middle, after a later read") << qint64(8) << qint64(4) << QByteArray("AVI ");
    // Asking for 100 bytes at offset 12 gives the 4 that remain, not an error.
    QTest::newRow("cut at the end") << qint64(12) << qint64(100) << QByteArray("LIST");
    // Offset 16 equals the file size, so nothing is left to read; a negative offset and a zero
    // length also give empty bytes.
    QTest::newRow("past the end") << qint64(16) << qint64(4) << QByteArray();
    QTest::newRow("before the start") << qint64(-1) << qint64(4) << QByteArray();
    QTest::newRow("nothing asked") << qint64(4) << qint64(0) << QByteArray();
}

void TestFileReader::readsAtAnyOffset() {
    QFETCH(qint64, offset);
    QFETCH(qint64, length);
    QFETCH(QByteArray, expected);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.avi"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the literal holds zero bytes, which would end it
    // early if it were read as a C string.
    file.write("RIFF\x04\0\0\0AVI LIST", 16);
    file.close();

    const FileReader reader(path);
    QVERIFY(reader.isOpen());
    QCOMPARE(reader.openError(), 0);
    QCOMPARE(reader.size(), 16);
    // Reads leave no position behind: one far on does not move the next.
    QCOMPARE(reader.readAt(12, 4), QByteArray("LIST"));
    QCOMPARE(reader.readAt(offset, length), expected);
}

void TestFileReader::opensRegularFilesOnly() {
    QTemporaryDir folder;
    QVERIFY(!FileReader(folder.path()).isOpen());
    QVERIFY(!FileReader(folder.filePath(QStringLiteral("missing.mp4"))).isOpen());
    // A reader that did not open still answers readAt, with empty bytes.
    const FileReader empty(folder.filePath(QStringLiteral("missing.mp4")));
    QCOMPARE(empty.readAt(0, 4), QByteArray());
    // Why it did not open, for the message that tells it.
    QVERIFY(empty.openError() != 0);
#ifdef Q_OS_UNIX
    // A pipe named like a source would hold the check until something wrote to it.
    const QString pipe = folder.filePath(QStringLiteral("pipe.mp4"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!FileReader(pipe).isOpen());
#endif
}

QTEST_GUILESS_MAIN(TestFileReader)
#include "test_file_reader.moc"
