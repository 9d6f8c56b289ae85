/*
 * Tests the Windows file-system layer that the folder commands and the conversion read through.
 * IdentityOf, IdentityIfLinkedElsewhere and KindAt answer with optional values or a kind.
 * RealFileSystem() offers identity, attributes, listing, namesThatOpen and isRoot, and its
 * failures are thrown as AppError carrying an ErrorNumber. ErrorNumberOf turns such a throw into
 * its number, so each failure case is checked by number. Hard links and attributes are set with
 * Win32 calls, and the folder-link case relies on a folder tree made by the build next to the test
 * binary.
 */
#include "platform/system/app_error.h"
#include "platform/system/file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
// Win32's headers are more than moc can read.
#ifndef Q_MOC_RUN
#include <windows.h>
#endif

namespace {
bool MakeFile(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Win32 calls take backslash paths as wide strings; callers use c_str() of the returned temporary
// within the same full expression, while it still lives.
std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Only AppError is caught, so any other exception still reaches the test framework; a call that
// returns normally gives 0.
int ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& error) {
        return error.number();
    }
    return 0;
}
} // namespace

// The file system as the folder commands and the conversion see it on Windows: files known by
// volume and file index, links (symbolic links and junctions) known as links.
class TestFileSystemWindows : public QObject {
    Q_OBJECT
private slots:
    void oneFileHasOneIdentityByEveryName() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Clip.mp4"));
        QVERIFY(MakeFile(path));
        QVERIFY(MakeFile(dir.filePath(QStringLiteral("other.mp4"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const std::optional<FileIdentity> identity = IdentityOf(path);
        QVERIFY(identity);
        // Backslashes, a different letter case and a ".." through a sibling folder must all
        // resolve to the same identity, so identity comparisons are not fooled by how a path is
        // spelled.
        for (const QString& name :
             {QDir::toNativeSeparators(path), dir.filePath(QStringLiteral("CLIP.MP4")),
              dir.filePath(QStringLiteral("sub/../Clip.mp4"))})
            QCOMPARE(IdentityOf(name), identity);
        // The throwing identity() agrees with IdentityOf for a file that exists.
        QCOMPARE(RealFileSystem().identity(path), *identity);
        QVERIFY(IdentityOf(dir.filePath(QStringLiteral("other.mp4"))) != identity);
        QVERIFY(IdentityOf(dir.filePath(QStringLiteral("sub"))));
        QCOMPARE(IdentityOf(dir.filePath(QStringLiteral("missing.mp4"))), std::nullopt);
        // An empty path gives nullopt rather than the identity of the current folder.
        QCOMPARE(IdentityOf(QString()), std::nullopt);
        // Where IdentityOf would answer nullopt, identity() throws PathNotFound instead.
        QCOMPARE(ErrorNumberOf([&] { RealFileSystem().identity(dir.filePath("missing")); }),
                 ErrorNumber::PathNotFound);
    }

    void aFileWithAnotherNameIsToldAsLinked() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("clip.avi"));
        const QString second = dir.filePath(QStringLiteral("second name.avi"));
        QVERIFY(MakeFile(path));
        // A file with a single name is not linked elsewhere; once CreateHardLinkW gives it a
        // second name, the call returns an identity equal to the second name's.
        QCOMPARE(IdentityIfLinkedElsewhere(path), std::nullopt);
        QVERIFY(::CreateHardLinkW(Native(second).c_str(), Native(path).c_str(), nullptr));
        QCOMPARE(IdentityIfLinkedElsewhere(path), IdentityOf(second));
        QVERIFY(IdentityIfLinkedElsewhere(path));
    }

    void attributesAreTheSystemsOwn() {
        QTemporaryDir dir;
        const FileSystem& fileSystem = RealFileSystem();
        const QString file = dir.filePath(QStringLiteral("clip.mp4"));
        const QString hidden = dir.filePath(QStringLiteral("hidden.mp4"));
        QVERIFY(MakeFile(file));
        QVERIFY(MakeFile(hidden));
        QVERIFY(::SetFileAttributesW(Native(hidden).c_str(),
                                     FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
        // A newly written file carries the archive bit set by the system, and that is all
        // attributes() reports for it.
        QCOMPARE(fileSystem.attributes(file), FileAttribute::Archive);
        QCOMPARE(fileSystem.attributes(hidden), FileAttribute::Archive | FileAttribute::Hidden);
        // The temporary folder may itself be hidden, so Hidden is masked out before the
        // comparison.
        QCOMPARE(fileSystem.attributes(dir.path()) & ~FileAttribute::Hidden,
                 FileAttribute::Directory);
        // A trailing separator still names the folder.
        QCOMPARE(fileSystem.attributes(dir.path() + QStringLiteral("/")),
                 fileSystem.attributes(dir.path()));
        QCOMPARE(ErrorNumberOf([&] { fileSystem.attributes(dir.filePath("missing")); }),
                 ErrorNumber::PathNotFound);
        // A missing parent folder gives the same PathNotFound as a missing last part, and so does
        // an empty path.
        QCOMPARE(ErrorNumberOf([&] { fileSystem.attributes(dir.filePath("missing/clip.mp4")); }),
                 ErrorNumber::PathNotFound);
        QCOMPARE(ErrorNumberOf([&] { fileSystem.attributes(QString()); }),
                 ErrorNumber::PathNotFound);
    }

    // A link to a folder is a link: to the listing, which gives the folder it leads to, and to
    // KindAt, which does not follow it.
    void aFolderLinkIsALink() {
        // Made by the build beside the test: Wine makes no links itself, but shows a Unix link to
        // a folder as a reparse point.
        const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/folder_link"));
        const QString target = dir.filePath(QStringLiteral("videos"));
        const QString link = dir.filePath(QStringLiteral("link to videos"));
        // When the build could make no link, the test is skipped rather than failed.
        if (KindAt(link) == PathKind::Missing)
            QSKIP("The build could not make a link to a folder on this system.");
        const FileSystem& fileSystem = RealFileSystem();
        const int bits = fileSystem.attributes(link);
        // Only the directory and reparse-point bits are compared; both must be set on the link.
        QCOMPARE(bits & (FileAttribute::Directory | FileAttribute::ReparsePoint),
                 FileAttribute::Directory | FileAttribute::ReparsePoint);
        QCOMPARE(KindAt(link), PathKind::Link);
        QCOMPARE(KindAt(target), PathKind::Folder);
        // Identity follows the link to its target, whereas KindAt reports the link itself.
        QCOMPARE(IdentityOf(link), IdentityOf(target));

        const FolderListing listing = fileSystem.listing(dir.path());
        // The link is listed and sorted among the subfolders, and its attributes are the link's
        // own bits, not the target's.
        QCOMPARE(listing.subFolders, QStringList({"link to videos", "videos"}));
        QCOMPARE(listing.subFolderAttributes, QList<int>({bits, fileSystem.attributes(target)}));
        // linkTargets holds one entry per link, keyed by the link's name and giving the target's
        // identity.
        QCOMPARE(listing.linkTargets.size(), 1);
        QCOMPARE(listing.linkTargets.value(QStringLiteral("link to videos")),
                 fileSystem.identity(target));
    }

    void kindsOfPaths() {
        QTemporaryDir dir;
        QVERIFY(MakeFile(dir.filePath(QStringLiteral("clip.avi"))));
        QCOMPARE(KindAt(dir.filePath(QStringLiteral("clip.avi"))), PathKind::PlainFile);
        QCOMPARE(KindAt(dir.path()), PathKind::Folder);
        QCOMPARE(KindAt(dir.filePath(QStringLiteral("missing.avi"))), PathKind::Missing);
        QCOMPARE(KindAt(dir.filePath(QStringLiteral("missing/clip.avi"))), PathKind::Missing);
        QCOMPARE(KindAt(QString()), PathKind::Missing);
    }

    void listingHoldsFilesAndFoldersInOrder() {
        QTemporaryDir dir;
        // "a.mp4.txt" fails the name filter below and must be left out.
        for (const char* name : {"b.mp4", "A.mp4", "a.mp4.txt", "hidden.mp4"})
            QVERIFY(MakeFile(dir.filePath(QString::fromLatin1(name))));
        QVERIFY(MakeFile(dir.filePath(QStringLiteral(u"\u4e2d \u20ac.mp4"))));
        QVERIFY(::SetFileAttributesW(Native(dir.filePath(QStringLiteral("hidden.mp4"))).c_str(),
                                     FILE_ATTRIBUTE_HIDDEN));
        for (const char* name : {"Zeta", "alpha"})
            QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
        int pauses = 0;
        // The third argument filters file names only, since both folders are still listed; the
        // second is a pause callback, which a folder this small never calls.
        const FolderListing listing = RealFileSystem().listing(
            dir.path(), [&] { ++pauses; },
            [](const QString& name) { return name.endsWith(".mp4"); });
        // The order is not plain code order, which would put "Zeta" before "alpha"; files follow
        // the same rule, and a hidden file is still listed.
        QCOMPARE(listing.subFolders, QStringList({"alpha", "Zeta"}));
        QCOMPARE(listing.subFolderAttributes,
                 QList<int>({RealFileSystem().attributes(dir.filePath("alpha")),
                             RealFileSystem().attributes(dir.filePath("Zeta"))}));
        QVERIFY(listing.linkTargets.isEmpty());
        QCOMPARE(listing.files, QStringList({"A.mp4", "b.mp4", "hidden.mp4",
                                             QStringLiteral(u"\u4e2d \u20ac.mp4")}));
        QVERIFY(listing.filesNotText.isEmpty());
        QCOMPARE(pauses, 0);

        // namesThatOpen keeps the order it was given and drops names that do not open, such as a
        // missing one.
        QCOMPARE(RealFileSystem().namesThatOpen(dir.path(), {"b.mp4", "missing.mp4", "A.mp4"}),
                 QStringList({"b.mp4", "A.mp4"}));
    }

    void listingALargeFolderPauses() {
        QTemporaryDir dir;
        // 5000 files are enough for the listing to call its pause callback at least once; the
        // exact number of pauses is not fixed.
        for (int i = 0; i < 5000; ++i)
            QVERIFY(MakeFile(dir.filePath(QStringLiteral("clip %1.mp4").arg(i))));
        int pauses = 0;
        const FolderListing listing = RealFileSystem().listing(dir.path(), [&] { ++pauses; });
        QCOMPARE(listing.files.size(), 5000);
        QVERIFY(pauses > 0);
        QStringList sorted = listing.files;
        // Sorting a copy with SortNamesForListing must change nothing, so the listing's order is
        // exactly that sort's.
        SortNamesForListing(sorted);
        QCOMPARE(listing.files, sorted);
    }

    void listingFailures() {
        QTemporaryDir dir;
        QVERIFY(MakeFile(dir.filePath(QStringLiteral("plain"))));
        const FileSystem& fileSystem = RealFileSystem();
        QCOMPARE(ErrorNumberOf([&] { fileSystem.listing(dir.filePath("missing")); }),
                 ErrorNumber::PathNotFound);
        // A plain file asked for as a folder gives PathNotFound, like a missing folder and an
        // empty path, while an empty folder lists as empty without throwing.
        QCOMPARE(ErrorNumberOf([&] { fileSystem.listing(dir.filePath("plain")); }),
                 ErrorNumber::PathNotFound);
        QCOMPARE(ErrorNumberOf([&] { fileSystem.listing(QString()); }), ErrorNumber::PathNotFound);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
        const FolderListing empty = fileSystem.listing(dir.filePath(QStringLiteral("empty")));
        QVERIFY(empty.files.isEmpty() && empty.subFolders.isEmpty());
    }

    void roots_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("root");
        QTest::newRow("drive root") << "C:\\" << true;
        QTest::newRow("drive root, forward slash") << "d:/" << true;
        // A drive letter alone counts as a root, and so does a single backslash for the current
        // drive's root.
        QTest::newRow("drive alone") << "C:" << true;
        QTest::newRow("the current drive's root") << "\\" << true;
        // A share is a root with or without its trailing separator, but a folder inside it is not.
        QTest::newRow("network share") << "\\\\server\\share\\" << true;
        QTest::newRow("network share without separator") << "\\\\server\\share" << true;
        QTest::newRow("folder on a share") << "\\\\server\\share\\clips" << false;
        QTest::newRow("folder") << "C:\\Videos\\" << false;
        QTest::newRow("empty") << "" << false;
        // Only a letter before the colon makes a drive, so "1:\" is not a root.
        QTest::newRow("not a drive letter") << "1:\\" << false;
    }
    void roots() {
        QFETCH(QString, folder);
        QFETCH(bool, root);
        QCOMPARE(RealFileSystem().isRoot(folder), root);
    }
};

QTEST_GUILESS_MAIN(TestFileSystemWindows)
#include "test_file_system_windows.moc"
