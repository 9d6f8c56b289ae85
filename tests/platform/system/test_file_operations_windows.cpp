/*
 * Exercises the Windows file steps a conversion takes around its output. These are making a new
 * ".part" folder that may not reuse any existing name, removing it only once it is empty, moving
 * the finished ".part" file onto the final name in one call, removing leftovers, and checking that
 * a folder can be written and how much room it has. It also turns system error numbers into text.
 * Each operation returns a system error number, 0 for success, which the tests compare with Win32
 * constants and FileExistsError. Each test works inside a QTemporaryDir of its own, so what it
 * makes goes away with it.
 */
#include "platform/system/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
// Win32's headers are more than moc can read.
#ifndef Q_MOC_RUN
#include <windows.h>
#endif

// windows.h names its own ReplaceFile with a macro, which would hide the one tested here.
#undef ReplaceFile

namespace {
// True only when the file opened and every byte was written; a short write counts as failure.
bool MakeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives "<missing>" for a file that cannot be opened, so a comparison tells a missing file apart
// from an empty one.
QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

// The changes a conversion makes to files, on Windows.
class TestFileOperationsWindows : public QObject {
    Q_OBJECT
private slots:
    void newFoldersAreNeverMadeOverAnything() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(u"clip \u4e2d.avi.x1y2z3.part"));
        QCOMPARE(CreateNewFolder(path), 0);
        QVERIFY(QFileInfo(path).isDir());
        QVERIFY(MakeFile(path + QStringLiteral("/clip.avi"), "encoded"));
        // The second attempt must fail with FileExistsError and leave the file inside untouched,
        // so a new folder never takes over one already there.
        QCOMPARE(CreateNewFolder(path), FileExistsError);
        QCOMPARE(Content(path + QStringLiteral("/clip.avi")), QByteArray("encoded"));
        // A file of that name takes the name as a folder does.
        QVERIFY(MakeFile(dir.filePath(QStringLiteral("taken")), "x"));
        QCOMPARE(CreateNewFolder(dir.filePath(QStringLiteral("taken"))), FileExistsError);
        // A missing parent folder gives an error other than FileExistsError, so a name clash can
        // be told apart from a bad path.
        const int inMissingFolder = CreateNewFolder(dir.filePath(QStringLiteral("gone/clip.part")));
        QVERIFY(inMissingFolder != 0);
        QVERIFY(inMissingFolder != FileExistsError);
        // Only an empty folder is removed.
        QVERIFY(RemoveFolder(path) != 0);
        QVERIFY(QFile::remove(path + QStringLiteral("/clip.avi")));
        QCOMPARE(RemoveFolder(path), 0);
        QVERIFY(!QFileInfo::exists(path));
        // Removing a folder that is already gone counts as success and returns 0.
        QCOMPARE(RemoveFolder(path), 0);
    }

    // The whole .part takes the final name in one step, over a file that stands there.
    void replaceGivesTheFinalName_data() {
        QTest::addColumn<bool>("finalExists");
        QTest::newRow("new name") << false;
        QTest::newRow("over an older file") << true;
    }
    void replaceGivesTheFinalName() {
        QFETCH(bool, finalExists);
        QTemporaryDir dir;
        const QString partial = dir.filePath(QStringLiteral("clip.avi.x1y2z3.part"));
        const QString output = dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(MakeFile(partial, "whole new file"));
        if (finalExists)
            QVERIFY(MakeFile(output, "older and longer file"));
        // In the "over an older file" row the old file is longer than the new one, so any leftover
        // tail of old bytes would show in the comparison below.
        QCOMPARE(ReplaceFile(partial, output), 0);
        QCOMPARE(Content(output), QByteArray("whole new file"));
        QVERIFY(!QFile::exists(partial));
    }

    void aFailedReplaceLeavesTheFinalName() {
        QTemporaryDir dir;
        const QString output = dir.filePath(QStringLiteral("clip.avi"));
        QVERIFY(MakeFile(output, "kept"));
        const int error = ReplaceFile(dir.filePath(QStringLiteral("missing.part")), output);
        // A missing source gives ERROR_FILE_NOT_FOUND, and the existing final file keeps its
        // content.
        QCOMPARE(error, int(ERROR_FILE_NOT_FOUND));
        QCOMPARE(Content(output), QByteArray("kept"));
        QVERIFY(!SystemErrorText(error).isEmpty());
    }

    void removeFiles() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clip.avi.part"));
        QVERIFY(MakeFile(path, "x"));
        QCOMPARE(RemoveFile(path), 0);
        QVERIFY(!QFile::exists(path));
        // Removing a file that is already gone, or one in a missing folder, also returns 0.
        QCOMPARE(RemoveFile(path), 0);
        QCOMPARE(RemoveFile(dir.filePath(QStringLiteral("gone/clip.part"))), 0);
    }

    void foldersToWriteIn() {
        QTemporaryDir dir;
        QCOMPARE(FolderWriteError(dir.path()), 0);
        QVERIFY(FolderWriteError(dir.filePath(QStringLiteral("missing"))) != 0);
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QVERIFY(MakeFile(plain, "x"));
        // A plain file where a folder is expected gives ERROR_DIRECTORY specifically.
        QCOMPARE(FolderWriteError(plain), int(ERROR_DIRECTORY));

        const std::optional<qint64> free = FreeBytes(dir.path());
        QVERIFY(free);
        QVERIFY(*free > 0);
        // A path that cannot be queried gives nullopt rather than a count of 0.
        QCOMPARE(FreeBytes(dir.filePath(QStringLiteral("missing/deeper"))), std::nullopt);
    }

    // The system's sentence goes inside one of ours, so it comes without its full stop and line
    // end.
    void systemErrorTexts_data() {
        QTest::addColumn<int>("error");
        QTest::newRow("file not found") << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED);
        QTest::newRow("disk full") << int(ERROR_DISK_FULL);
        QTest::newRow("file exists") << FileExistsError;
    }
    void systemErrorTexts() {
        QFETCH(int, error);
        const QString text = SystemErrorText(error);
        // More than five characters only checks that the text is a real sentence, not empty or a
        // bare number.
        QVERIFY2(text.size() > 5, qPrintable(text));
        QVERIFY2(!text.endsWith(QLatin1Char('.')) && !text.contains(QLatin1Char('\n')) &&
                     !text.contains(QLatin1Char('\r')),
                 qPrintable(text));
    }
};

QTEST_APPLESS_MAIN(TestFileOperationsWindows)
#include "test_file_operations_windows.moc"
