/*
 * Checks the path rules of a batch conversion: where an output lands in a chosen folder, where the
 * encoder program sits, the bar position after each file, how a listed path is handed to the
 * encoder, and when two outputs not yet written count as one file. The last test builds a small
 * tree of folders and symbolic links in a temporary folder and runs three separate checks on each
 * pair, so their answers are compared on the same input.
 */
#include "convert/batch/bar_rules.h"
#include "convert/batch/file_rules.h"
#include "convert/batch/listed_files.h"
#include "convert/batch/output_naming.h"
#include "convert/job/encoder_arguments.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBatchPathRules : public QObject {
    Q_OBJECT
private slots:
    void outputInFolder_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("expected");
        // PathStyle travels through int columns and is cast back in the slot, so Windows and Posix
        // rows both run whatever the host is.
        const int windows = int(PathStyle::Windows);
        const int posix = int(PathStyle::Posix);
        // A folder that already ends in a backslash is not trimmed, so the join doubles it; only
        // the file name of the output is kept.
        QTest::newRow("windows, folder with a backslash") << windows << "D:\\Out\\"
                                                          << "C:\\Videos\\clip.avi"
                                                          << "D:\\Out\\\\clip.avi";
        QTest::newRow("windows, folder without one") << windows << "D:\\Out"
                                                     << "C:\\Videos\\clip.avi"
                                                     << "D:\\Out\\clip.avi";
        QTest::newRow("windows, beside the source") << windows << "C:\\Videos\\"
                                                    << "C:\\Videos\\clip.avi"
                                                    << "C:\\Videos\\\\clip.avi";
        QTest::newRow("windows, network folder") << windows << "\\\\server\\share"
                                                 << "C:\\v\\clip.avi"
                                                 << "\\\\server\\share\\clip.avi";
        // On Posix a trailing slash is doubled the same way, /out/ giving /out//clip.avi.
        QTest::newRow("posix, folder with a slash") << posix << "/out/"
                                                    << "/videos/clip.avi"
                                                    << "/out//clip.avi";
        QTest::newRow("posix, folder without one") << posix << "/out"
                                                   << "/videos/clip.avi"
                                                   << "/out/clip.avi";
        // The root alone is treated apart: / gives /clip.avi rather than //clip.avi, and an empty
        // folder gives the same.
        QTest::newRow("posix, the root") << posix << "/"
                                         << "/videos/clip.avi"
                                         << "/clip.avi";
        QTest::newRow("posix, empty folder") << posix << ""
                                             << "clip.avi"
                                             << "/clip.avi";
    }
    void outputInFolder() {
        QFETCH(int, style);
        QFETCH(QString, folder);
        QFETCH(QString, output);
        QFETCH(QString, expected);
        QCOMPARE(OutputInFolder(folder, output, PathStyle(style)), expected);
    }

    void encoderPath_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows") << int(PathStyle::Windows) << "C:\\Tools"
                                 << "C:\\Tools\\mencoder.exe";
        // The encoder path is joined without trimming even at a root, and only the Windows style
        // adds .exe.
        QTest::newRow("windows drive root") << int(PathStyle::Windows) << "C:\\"
                                            << "C:\\\\mencoder.exe";
        QTest::newRow("posix") << int(PathStyle::Posix) << "/opt/reel"
                               << "/opt/reel/mencoder";
        QTest::newRow("posix root") << int(PathStyle::Posix) << "/"
                                    << "//mencoder";
    }
    void encoderPath() {
        QFETCH(int, style);
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(EncoderPath(folder, PathStyle(style)), expected);
    }

    void barPosition_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // The position is the index times 100 over the count, truncated: 2 of 3 is 66.67 and gives
        // 66.
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("2 of 3") << 2 << 3 << 66;
        QTest::newRow("3 of 3") << 3 << 3 << 100;
        // 0.29 is held in a double just below its value, so times 100 it falls just under 29 and
        // truncates to 28.
        QTest::newRow("29 of 100, below 29 in floating point") << 29 << 100 << 28;
        QTest::newRow("1 of 1") << 1 << 1 << 100;
        QTest::newRow("1 of 100000") << 1 << 100000 << 0;
    }
    void barPosition() {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(BarPositionFor(index, count), expected);
    }

    void fileOperands_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("operand");
        QTest::newRow("absolute") << "/videos/-clip.mp4"
                                  << "/videos/-clip.mp4";
        QTest::newRow("looks like an option") << "-o"
                                              << "./-o";
        QTest::newRow("standard input") << "-"
                                        << "./-";
        QTest::newRow("looks like a stream address") << "dvd://1"
                                                     << "./dvd://1";
        QTest::newRow("plain relative") << "clip.mp4"
                                        << "./clip.mp4";
    }
    void fileOperands() {
        QFETCH(QString, path);
        QFETCH(QString, operand);
        QCOMPARE(AsFileOperand(path), operand);
    }

    // Outputs not written yet are compared by path as the system would open it. In the tree,
    // src/lnk leads to ../other/deep and src/far.avi to lnk/../a.avi.
    void unwrittenOutputsCompareAsTheSystemOpensThem_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("samePath");
        QTest::addColumn<bool>("mayBeOne");
        // src/lnk/.. opens as other, since the link leads to other/deep, so this path is
        // other/a.avi and not the src/a.avi a purely textual tidy-up would give.
        QTest::newRow("up after a link, against the link's folder")
            << "src/lnk/../a.avi"
            << "src/a.avi" << false << false;
        QTest::newRow("up after a link, against where it leads") << "src/lnk/../a.avi"
                                                                 << "other/a.avi" << true << true;
        // Paths differing only in letter case are expected to count as the same path.
        QTest::newRow("letter case") << "src/lnk/../A.avi"
                                     << "other/a.AVI" << true << true;
        QTest::newRow("up twice after a link") << "src/lnk/../../src/a.avi"
                                               << "src/a.avi" << true << true;
        QTest::newRow("up without a link") << "other/deep/../a.avi"
                                           << "other/a.avi" << true << true;
        // far.avi is itself a link into other/a.avi: the same-path checks do not take it as that
        // file, while MayBeOneFile still reports the two may be one.
        QTest::newRow("a link whose target goes up after a link") << "src/far.avi"
                                                                  << "other/a.avi" << false << true;
        QTest::newRow("a link whose target goes up, against the link's folder")
            << "src/far.avi"
            << "src/a.avi" << false << false;
    }
    void unwrittenOutputsCompareAsTheSystemOpensThem() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, samePath);
        QFETCH(bool, mayBeOne);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("src")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("other/deep")));
        // Link targets are relative and resolve from the link's own folder, so src/lnk points at
        // other/deep inside the tree.
        QVERIFY(
            QFile::link(QStringLiteral("../other/deep"), root.filePath(QStringLiteral("src/lnk"))));
        QVERIFY(QFile::link(QStringLiteral("lnk/../a.avi"),
                            root.filePath(QStringLiteral("src/far.avi"))));
        // Rows give paths relative to the tree, and they are made absolute under root before
        // comparing.
        first = root.filePath(first);
        second = root.filePath(second);

        // A non-empty refusal text means the output would replace its own source.
        QCOMPARE(!OwnSourceRefusal(first, second).isEmpty(), samePath);
        ListedFiles listed;
        // With first already listed, replacedBy names it only when second counts as the same path,
        // and gives an empty string otherwise.
        QCOMPARE(listed.replacedBy(second, {first}, 1), samePath ? first : QString());
        QCOMPARE(MayBeOneFile(KeysOf(first), KeysOf(second)), mayBeOne);
        // Both orders are checked, so the answer must not depend on which file comes first.
        QCOMPARE(MayBeOneFile(KeysOf(second), KeysOf(first)), mayBeOne);
    }
};

QTEST_APPLESS_MAIN(TestBatchPathRules)
#include "test_batch_path_rules.moc"
