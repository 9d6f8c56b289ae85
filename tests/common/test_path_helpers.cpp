/*
 * Checks the path helpers in both path styles: splitting a path into folder and name, stripping an
 * extension, and collapsing doubled separators. It also checks placing a path that starts with one
 * separator on the current folder's drive, and probing for folders and existing files. Posix turns
 * each Windows case into its POSIX twin, so one table serves both styles where they agree. The
 * separator-collapsing and current-drive checks get their own tables per style, since leading
 * separators behave differently there.
 */
#include "common/path_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Cases are written with "\" and run as they stand in the Windows style, and with every "\"
// turned into "/" in the POSIX style, where only the leading run of separators differs.
class TestPathHelpers : public QObject {
    Q_OBJECT

private:
    // Every backslash becomes a slash and nothing else changes, so "C:\Videos\" turns into
    // "C:/Videos/".
    static QString Posix(const QString& windows) {
        return QString(windows).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

private slots:
    void folderAndNameParts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // The folder part keeps its trailing separator, so folder followed by name gives back the
        // whole path.
        QTest::newRow("file in folder") << "C:\\Videos\\clip.mp4"
                                        << "C:\\Videos\\"
                                        << "clip.mp4";
        // A path ending in a separator is all folder, with an empty name.
        QTest::newRow("drive root") << "C:\\"
                                    << "C:\\"
                                    << "";
        QTest::newRow("bare name") << "clip.mp4"
                                   << ""
                                   << "clip.mp4";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("trailing separator") << "C:\\Videos\\"
                                            << "C:\\Videos\\"
                                            << "";
        // A network path splits at its last separator like any other path.
        QTest::newRow("network share") << "\\\\srv\\share\\a.mp4"
                                       << "\\\\srv\\share\\"
                                       << "a.mp4";
    }
    void folderAndNameParts() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(GetFolderPart(path, PathStyle::Windows), folder);
        QCOMPARE(GetFileNamePart(path, PathStyle::Windows), name);
        QCOMPARE(GetFolderPart(Posix(path), PathStyle::Posix), Posix(folder));
        QCOMPARE(GetFileNamePart(Posix(path), PathStyle::Posix), Posix(name));
    }

    void forwardSlashIsOrdinaryInWindowsStyle() {
        // In the Windows style only "\" separates, so a path written with "/" has no folder and is
        // all name.
        QCOMPARE(GetFolderPart("C:/Videos/clip.mp4", PathStyle::Windows), QString());
        QCOMPARE(GetFileNamePart("C:/Videos/clip.mp4", PathStyle::Windows),
                 QString("C:/Videos/clip.mp4"));
        // In the POSIX style a backslash is part of the name.
        QCOMPARE(GetFileNamePart("/srv/a\\b.mp4", PathStyle::Posix), QString("a\\b.mp4"));
    }

    void stripExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("extension") << "C:\\Videos\\clip.mp4"
                                   << "C:\\Videos\\clip";
        QTest::newRow("last dot only") << "C:\\Videos\\a.b.mp4"
                                       << "C:\\Videos\\a.b";
        // A dot at the very start is not taken as an extension, while "a.mp4" below shows that a
        // dot at index 1 is.
        QTest::newRow("dot first") << ".mp4"
                                   << ".mp4";
        // The cut is made at the last dot anywhere in the path, not only in the name. So a dot in
        // a folder name with none after it cuts the path there.
        QTest::newRow("dot in folder") << "C:\\my.videos\\clip"
                                       << "C:\\my";
        QTest::newRow("no dot") << "C:\\Videos\\clip"
                                << "C:\\Videos\\clip";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot second") << "a.mp4"
                                    << "a";
    }
    void stripExtension() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(StripExtension(path), expected);
        // The POSIX twin gives the same cuts, so separators play no part in where the cut falls.
        QCOMPARE(StripExtension(Posix(path)), Posix(expected));
    }

    void collapseWindows_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // After the leading run, a pair of separators becomes one.
        QTest::newRow("double") << "C:\\Out\\\\clip.avi"
                                << "C:\\Out\\clip.avi";
        // The scan is a single pass, so three become two: the first pair merges and the third
        // separator is kept.
        QTest::newRow("triple, one pass") << "C:\\Out\\\\\\clip.avi"
                                          << "C:\\Out\\\\clip.avi";
        // Four become two, as two separate pairs.
        QTest::newRow("quadruple") << "C:\\Out\\\\\\\\clip.avi"
                                   << "C:\\Out\\\\clip.avi";
        QTest::newRow("network") << "\\\\server\\share\\\\clip.avi"
                                 << "\\\\server\\share\\clip.avi";
        // In the Windows style the leading run is made exactly two, the network prefix, whether it
        // had three or one.
        QTest::newRow("three leading") << "\\\\\\server\\share"
                                       << "\\\\server\\share";
        QTest::newRow("one leading") << "\\folder\\clip.avi"
                                     << "\\\\folder\\clip.avi";
        QTest::newRow("only two") << "\\\\"
                                  << "\\\\";
        // A lone separator is also widened to two.
        QTest::newRow("only one") << "\\"
                                  << "\\\\";
        QTest::newRow("empty") << ""
                               << "";
        // The leading run of three goes to two first; the later run of three then becomes two by
        // one pass.
        QTest::newRow("leading run then pairs") << "\\\\\\a\\\\\\b"
                                                << "\\\\a\\\\b";
    }
    void collapseWindows() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(CollapseDoubleBackslashes(path, PathStyle::Windows), expected);
    }

    void collapsePosix_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("double") << "/out//clip.avi"
                                << "/out/clip.avi";
        QTest::newRow("triple, one pass") << "/out///clip.avi"
                                          << "/out//clip.avi";
        // In the POSIX style the leading run is the root and becomes one slash, unlike the Windows
        // style.
        QTest::newRow("leading run is the root") << "///srv/share//a"
                                                 << "/srv/share/a";
        QTest::newRow("single leading") << "/folder/clip.avi"
                                        << "/folder/clip.avi";
        // A path of four separators alone collapses to the single root.
        QTest::newRow("only separators") << "////"
                                         << "/";
        // A relative path has no leading run; its inner pair merges as usual.
        QTest::newRow("relative") << "a//b"
                                  << "a/b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void collapsePosix() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(CollapseDoubleBackslashes(path, PathStyle::Posix), expected);
    }

    // Only a Windows path with one leading backslash is taken on the current folder's drive or
    // share; the path rule would make a network name of it.
    void onCurrentDrive_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        const int windows = int(PathStyle::Windows);
        const int posix = int(PathStyle::Posix);
        // The current folder's first two characters, its drive, go before the path; the current
        // folder's own subfolders are dropped.
        QTest::newRow("from the drive root") << windows << "\\Videos\\"
                                             << "D:\\Work"
                                             << "D:\\Videos\\";
        QTest::newRow("the drive root itself") << windows << "\\"
                                               << "D:\\Work"
                                               << "D:\\";
        QTest::newRow("current folder a drive root") << windows << "\\Videos"
                                                     << "E:\\"
                                                     << "E:\\Videos";
        // On a share, the server and share name of the current folder take the drive's place, and
        // the folder below them is dropped.
        QTest::newRow("current folder on a share") << windows << "\\Videos"
                                                   << "\\\\srv\\share\\work"
                                                   << "\\\\srv\\share\\Videos";
        QTest::newRow("current folder a share's root") << windows << "\\Videos"
                                                       << "\\\\srv\\share"
                                                       << "\\\\srv\\share\\Videos";
        QTest::newRow("with its drive") << windows << "C:\\Videos"
                                        << "D:\\Work"
                                        << "C:\\Videos";
        QTest::newRow("network name") << windows << "\\\\srv\\share"
                                      << "D:\\Work"
                                      << "\\\\srv\\share";
        QTest::newRow("relative") << windows << "Videos"
                                  << "D:\\Work"
                                  << "Videos";
        QTest::newRow("forward slash is no separator") << windows << "/Videos"
                                                       << "D:\\Work"
                                                       << "/Videos";
        QTest::newRow("empty") << windows << ""
                               << "D:\\Work"
                               << "";
        // With no drive or share in the current folder, the path is left as it is.
        QTest::newRow("current folder of no drive") << windows << "\\Videos"
                                                    << "Work"
                                                    << "\\Videos";
        // The POSIX style leaves a path from the root alone.
        QTest::newRow("posix root") << posix << "/Videos"
                                    << "/home"
                                    << "/Videos";
    }
    void onCurrentDrive() {
        QFETCH(int, style);
        QFETCH(QString, path);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        QCOMPARE(OnCurrentDrive(path, current, PathStyle(style)), expected);
    }

    // With the program's own current folder: on Windows its drive, elsewhere nothing changes.
    void onTheProgramsCurrentDrive() {
        // With native separators, on Windows the current folder's first two characters are its
        // drive letter and colon.
        const QString current = QDir::toNativeSeparators(QDir::currentPath());
        // PathSeparator() gives the native separator, so path starts with exactly one.
        const QString path = PathSeparator() + QStringLiteral("Videos");
        if (NativePathStyle == PathStyle::Windows)
            QCOMPARE(OnCurrentDrive(path), current.left(2) + path);
        else
            QCOMPARE(OnCurrentDrive(path), path);
    }

    void probes() {
        QTemporaryDir dir;
        const QString file = dir.filePath("clip.mp4");
        QFile create(file);
        QVERIFY(create.open(QIODevice::WriteOnly));
        create.close();
        const QString missing = dir.filePath("missing");

        // IsFolder takes a path with either separator form.
        QVERIFY(IsFolder(dir.path()));
        QVERIFY(IsFolder(QDir::toNativeSeparators(dir.path())));
        QVERIFY(!IsFolder(file));
        QVERIFY(!IsFolder(missing));
        QVERIFY(!IsFolder(QString()));
        // A name holding a NUL character is not a folder.
        QVERIFY(!IsFolder(QString::fromLatin1("bad\0name", 8)));

        QVERIFY(FileExists(file));
        QVERIFY(FileExists(QDir::toNativeSeparators(file)));
        // FileExists is true for a folder as well as a file.
        QVERIFY(FileExists(dir.path()));
        QVERIFY(!FileExists(missing));
#ifndef Q_OS_WIN
        // On Windows QFile::link makes a shortcut, which is an ordinary file.
        const QString dangling = dir.filePath("dangling");
        QVERIFY(QFile::link(missing, dangling));
        // A link whose target is missing does not count as existing.
        QVERIFY(!FileExists(dangling));
#endif
        QVERIFY(!FileExists(QString()));
        // A name holding a NUL character does not exist either.
        QVERIFY(!FileExists(QString::fromLatin1("bad\0name", 8)));
    }
};

QTEST_APPLESS_MAIN(TestPathHelpers)
#include "test_path_helpers.moc"
