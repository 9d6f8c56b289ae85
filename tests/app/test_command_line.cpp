/*
 * Runs the converter as a separate process through CommandLine, which gives each test its own
 * work, folder and config paths. --convert prints an "ok", "failed" or "repeated" line per source
 * and then a count. It exits with 0 when everything converts, 1 when some files fail, 2 on a usage
 * error that changes nothing, and 3 when the encoder is missing. Outputs are checked by probing
 * their streams. Other tests check that mistakes made without --convert are told on standard error
 * without opening a window, and that Qt's own options still open the window.
 */
#include "convert/media/avi_file.h"
#include "support/command_line_run.h"
#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The streams that ProbeStreams must report for every converted file, in this order.
const QStringList AviStreams = {QStringLiteral("video:h264"), QStringLiteral("audio:pcm_s16le")};

// Takes a copy and sorts it, so that runs whose jobs finish in any order compare equal.
QStringList Sorted(QStringList lines) {
    lines.sort();
    return lines;
}
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void convertsFilesAndFolders_data() {
        QTest::addColumn<bool>("besideSource");
        QTest::newRow("into a folder") << false;
        QTest::newRow("beside the sources") << true;
    }
    void convertsFilesAndFolders() {
        QFETCH(bool, besideSource);
        CommandLine command;
        const QString loose = command.folder(QStringLiteral("loose"));
        const QString tree = command.folder(QStringLiteral("tree"));
        const QString out = command.folder(QStringLiteral("out"));
        QVERIFY(MakeMp4(loose + QStringLiteral("/single.mp4")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/top.mp4")));
        // The upper-case extension is still taken from the folder, and the output keeps the stem,
        // giving LOUD.avi.
        QVERIFY(
            MakeMp4(command.folder(QStringLiteral("tree/deeper")) + QStringLiteral("/LOUD.MP4")));
        // Not taken from a folder: another extension, and a name the folder scan leaves out.
        QVERIFY(MakeMp4(tree + QStringLiteral("/other.mov")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/~draft.mp4")));

        QStringList arguments{QStringLiteral("--convert")};
        arguments += besideSource ? QStringList{QStringLiteral("--beside-source")}
                                  : QStringList{QStringLiteral("--output-folder"), out};
        // Relative to the current folder, and a folder given twice.
        arguments += {QStringLiteral("loose/single.mp4"), tree, QStringLiteral("tree")};
        const CommandRun run = command.run(arguments);

        QCOMPARE(run.exitCode, 0);
        // Named as the window names them: beside a source, the folder part keeps its own
        // separator before the two that are added and collapsed once.
        const QString single = besideSource ? loose + QStringLiteral("//single.avi")
                                            : out + QStringLiteral("/single.avi");
        const QString top =
            besideSource ? tree + QStringLiteral("//top.avi") : out + QStringLiteral("/top.avi");
        const QString loud = besideSource ? tree + QStringLiteral("/deeper//LOUD.avi")
                                          : out + QStringLiteral("/LOUD.avi");
        // Files end in any order when several run at once.
        QCOMPARE(Sorted(run.lines),
                 Sorted({QStringLiteral("ok %1/single.mp4 -> %2").arg(loose, single),
                         QStringLiteral("ok %1/top.mp4 -> %2").arg(tree, top),
                         QStringLiteral("ok %1/deeper/LOUD.MP4 -> %2").arg(tree, loud),
                         QStringLiteral("repeated %1/top.mp4: listed more than once, converted "
                                        "once")
                             .arg(tree),
                         QStringLiteral("repeated %1/deeper/LOUD.MP4: listed more than once, "
                                        "converted once")
                             .arg(tree),
                         QStringLiteral("3 converted, 0 failed")}));
        for (const QString& output : {single, top, loud})
            QCOMPARE(ProbeStreams(output), AviStreams);
        QVERIFY(!QFile::exists(tree + QStringLiteral("/other.avi")));
        QVERIFY(!QFile::exists(out + QStringLiteral("/~draft.avi")));
        // The command line stores no settings, so its config folder stays empty, hidden files
        // included.
        QVERIFY(
            QDir(command.config())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    void oddNamesArriveWhole() {
        CommandLine command;
        const QString sources = command.folder(QStringLiteral("my $videos"));
        // Spaces, quotes, $, backquotes, a non-ASCII letter and a leading dash must all reach the
        // encoder as one argument each.
        const QStringList names = {QStringLiteral("clip one.mp4"),
                                   QStringLiteral("it's \"quoted\".mp4"),
                                   QStringLiteral("cost $HOME `id`.mp4"),
                                   QStringLiteral("café.mp4"), QStringLiteral("-lead.mp4")};
        for (const QString& name : names)
            QVERIFY(MakeMp4(sources + QLatin1Char('/') + name));
        const QString dashed = QStringLiteral("my $videos/-lead.mp4");
        QStringList arguments{QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                              QStringLiteral("--")};
        // The first four names go as absolute paths after "--".
        for (const QString& name : names.first(4))
            arguments.append(sources + QLatin1Char('/') + name);
        // Relative, and beginning with "-" once the current folder is its folder.
        CommandRun run = command.run(arguments);
        QCOMPARE(run.exitCode, 0);
        QDir work(command.work());
        // Moves -lead.mp4 into the work folder, so the relative name "-lead.mp4" refers to it from
        // the current folder.
        QVERIFY(QFile::rename(work.filePath(dashed), work.filePath(QStringLiteral("-lead.mp4"))));
        run = command.run({QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                           QStringLiteral("--"), QStringLiteral("-lead.mp4")});
        QCOMPARE(run.exitCode, 0);
        for (const QString& name : names.first(4))
            QCOMPARE(
                ProbeStreams(sources + QLatin1Char('/') + name.chopped(4) + QStringLiteral(".avi")),
                AviStreams);
        QCOMPARE(ProbeStreams(work.filePath(QStringLiteral("-lead.avi"))), AviStreams);
        // Without "--" the name is an option nobody knows.
        QCOMPARE(command
                     .run({QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                           QStringLiteral("-lead.mp4")})
                     .exitCode,
                 2);
    }

    void failedFilesAreNamedAndTheRestConverts_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("one at a time")
            << QStringList{QStringLiteral("--jobs"), QStringLiteral("1")} << false;
        QTest::newRow("quiet") << QStringList{QStringLiteral("--quiet")} << true;
    }
    void failedFilesAreNamedAndTheRestConverts() {
        QFETCH(QStringList, options);
        QFETCH(bool, quiet);
        CommandLine command;
        const QString sources = command.folder(QStringLiteral("sources"));
        const QString out = command.folder(QStringLiteral("out"));
        // Text in an .mp4 file, which the encoder fails on.
        QFile text(sources + QStringLiteral("/x.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a video\n");
        text.close();
        QVERIFY(MakeMp4(sources + QStringLiteral("/good.mp4")));
        // The failing file is listed again twice, under other names for it.
        const CommandRun run = command.run(
            QStringList{QStringLiteral("--convert"), QStringLiteral("--output-folder"), out} +
            options +
            QStringList{sources + QStringLiteral("/x.mp4"), sources + QStringLiteral("/good.mp4"),
                        sources + QStringLiteral("/gone.mp4"), QStringLiteral("sources/x.mp4"),
                        sources + QStringLiteral("/./x.mp4")});
        QCOMPARE(run.exitCode, 1);
        const QStringList failed = run.lines.filter(QRegularExpression(QStringLiteral("^failed ")));
        // Exactly two failures: x.mp4 and gone.mp4.
        QCOMPARE(failed.size(), 2);
        QVERIFY(failed.filter(QStringLiteral("failed %1/x.mp4: ").arg(sources)).size() == 1);
        QVERIFY(failed.filter(QStringLiteral("failed %1/gone.mp4: ").arg(sources)).size() == 1);
        // --quiet keeps only the two "failed" lines. Otherwise there are six: two failed, one ok,
        // two repeated and the count.
        QCOMPARE(run.lines.size(), quiet ? 2 : 6);
        if (!quiet) {
            QVERIFY(run.lines.contains(
                QStringLiteral("ok %1/good.mp4 -> %2/good.avi").arg(sources, out)));
            QCOMPARE(run.lines.count(QStringLiteral("repeated %1/x.mp4: listed more than once, "
                                                    "failed once and not tried again")
                                         .arg(sources)),
                     2);
            QCOMPARE(run.lines.last(), QStringLiteral("1 converted, 2 failed"));
        }
        // good.avi is written in both rows, quiet or not.
        QCOMPARE(ProbeStreams(out + QStringLiteral("/good.avi")), AviStreams);
    }

    void usageErrorsChangeNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        const QString file = QStringLiteral("clip.mp4");
        const QString to = QStringLiteral("--output-folder");
        const QString beside = QStringLiteral("--beside-source");
        const QString convert = QStringLiteral("--convert");
        QTest::newRow("unknown option")
            << QStringList{convert, beside, QStringLiteral("--fast"), file};
        QTest::newRow("no path") << QStringList{convert, beside};
        QTest::newRow("both outputs")
            << QStringList{convert, beside, to, QStringLiteral("."), file};
        // Neither --output-folder nor --beside-source is given.
        QTest::newRow("no output") << QStringList{convert, file};
        QTest::newRow("missing output folder")
            << QStringList{convert, to, QStringLiteral("nowhere"), file};
        // "clip.mp4" exists in the work folder as a file, so it cannot be the output folder.
        QTest::newRow("output folder is a file") << QStringList{convert, to, file, file};
        QTest::newRow("output folder without value") << QStringList{convert, file, to};
        // Zero, negative, non-numeric, empty and partly numeric job counts are all refused. The
        // row name shows the value in quotes.
        for (const char* jobs : {"0", "-1", "abc", "", "2x"})
            QTest::newRow(qPrintable(QStringLiteral("--jobs '%1'").arg(QLatin1String(jobs))))
                << QStringList{convert, beside, QStringLiteral("--jobs"), QLatin1String(jobs),
                               file};
        // An empty value for --extension.
        QTest::newRow("empty extension")
            << QStringList{convert, beside, QStringLiteral("--extension="), QStringLiteral(".")};
    }
    void usageErrorsChangeNothing() {
        QFETCH(QStringList, arguments);
        CommandLine command;
        QVERIFY(MakeMp4(command.work() + QStringLiteral("/clip.mp4")));
        const CommandRun run = command.run(arguments);
        QCOMPARE(run.exitCode, 2);
        // Nothing is printed on standard output, standard error points to --help, and the work
        // folder still holds clip.mp4 alone, with no clip.avi.
        QVERIFY(run.lines.isEmpty());
        QVERIFY(run.errors.contains(QStringLiteral("--help")));
        QCOMPARE(QDir(command.work()).entryList(QDir::Files),
                 QStringList{QStringLiteral("clip.mp4")});
    }

    // Options meant for the command line, or for nothing, without --convert: told on standard
    // error, with no window, where there is no display to show one on.
    void forgottenConvertIsToldWithoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        // The text expected after the program's name at the start of standard error; empty where
        // no single option is at fault.
        QTest::addColumn<QString>("problem");
        QTest::newRow("command-line options")
            << QStringList{"--jobs", "2", "--output-folder", "out", "clip.mp4"} << "";
        QTest::newRow("unknown long option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("unknown short option") << QStringList{"-V"} << "Unknown option 'V'.";
        QTest::newRow("value for --version")
            << QStringList{"--version=1"} << "Unexpected value after '--version'.";
        QTest::newRow("a lone dash") << QStringList{"clip.mp4", "-"} << "";
        QTest::newRow("after Qt's own option")
            << QStringList{"-style", "fusion", "--bogus"} << "Unknown option 'bogus'.";
    }
    void forgottenConvertIsToldWithoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        CommandLine command;
        QVERIFY(MakeMp4(command.work() + QStringLiteral("/clip.mp4")));
        command.folder(QStringLiteral("out"));
        const CommandRun run = command.run(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.lines.isEmpty());
        QVERIFY2(run.errors.startsWith(QStringLiteral("reelwright-converter: ") + problem),
                 qPrintable(run.errors));
        QVERIFY(run.errors.contains(QStringLiteral("give --convert")));
        QVERIFY(run.errors.contains(QStringLiteral("put -- before it")));
        // No window started: it would have stored its output folder.
        QVERIFY(QDir(command.config()).isEmpty());
        QVERIFY(!QFile::exists(command.work() + QStringLiteral("/out/clip.avi")));
    }

    // The options every Qt program takes still go to the window, which starts up and stores its
    // output folder.
    void qtOptionsStillOpenTheWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        // Qt's options in single-dash and double-dash forms, with "=", and mixed with a path.
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"};
        QTest::newRow("-style and -reverse")
            << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"};
        QTest::newRow("-style= and a path")
            << QStringList{"-style=fusion", "-platform", "offscreen", "clip.mp4"};
    }
    void qtOptionsStillOpenTheWindow() {
        QFETCH(QStringList, arguments);
        CommandLine command;
        QVERIFY(MakeMp4(command.work() + QStringLiteral("/clip.mp4")));
        // Started with QProcess directly because the window does not exit on its own.
        QProcess window;
        command.prepare(window);
        window.start(ConverterProgram, arguments);
        const QString store = command.config() + QStringLiteral("/Brindleco.ini");
        // The settings file appearing shows the window has started; it gets up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(store), 30000);
        // The window must still be running, and is then killed and waited for.
        QCOMPARE(window.state(), QProcess::Running);
        window.kill();
        window.waitForFinished();
    }

    void missingEncoderIsToldOnce() {
        CommandLine command;
        // The program folder as installed, but without the encoder beside the program.
        const QString programFolder = command.folder(QStringLiteral("program"));
        // CopyConverterInto copies the program without an encoder beside it.
        const QString program = CopyConverterInto(programFolder);
        QVERIFY(!program.isEmpty());
        QVERIFY(MakeMp4(command.work() + QStringLiteral("/clip.mp4")));
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                         QStringLiteral("clip.mp4")},
                        program);
        QCOMPARE(run.exitCode, 3);
        // Exit code 3, with the message naming the encoder's path in the program folder; no output
        // is written.
        QVERIFY(run.errors.contains(programFolder + QStringLiteral("/mencoder")));
        QVERIFY(!QFile::exists(command.work() + QStringLiteral("/clip.avi")));
    }

    // The command line runs its jobs in a copy of itself, which needs no program loaded: a
    // program folder without the job server's program still converts, and leaves nothing of
    // its own behind. (Where no copy can be made, the server's program is started, and its
    // absence told: the job server's own tests.)
    void jobsRunInACopyOfTheProgram() {
        CommandLine command;
        const QString programFolder = command.folder(QStringLiteral("program"));
        const QString program = CopyConverterInto(programFolder);
        // The job server's program is removed, and the build's encoder is linked in beside the
        // program.
        QVERIFY(QFile::remove(JobServerPath(programFolder)));
        QVERIFY(QFile::link(QStringLiteral(REEL_MENCODER_PATH),
                            programFolder + QStringLiteral("/mencoder")));
        QVERIFY(MakeMp4(command.work() + QStringLiteral("/clip.mp4")));
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                         QStringLiteral("clip.mp4")},
                        program);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(CheckFileBytes(command.work() + QStringLiteral("/clip.avi"), IsWholeAvi));
        // Beyond the output, the work folder holds only the source and the program folder: the run
        // leaves no files of its own.
        QCOMPARE(QDir(command.work()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("clip.avi"), QStringLiteral("clip.mp4"),
                              QStringLiteral("program")}));
    }

    void jobsBeyondTheOpenFileLimitAreLowered_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("told");
        // For 64 open files the program runs several encoders, and for 40 only one. Each row
        // checks the warning's wording, not a count.
        QTest::newRow("several") << "64"
                                 << "encoders at once, not 500: the limit on open files allows "
                                    "no more";
        QTest::newRow("one") << "40"
                             << "running 1 encoder at once, not 500: the limit on open files "
                                "allows no more";
    }
    void jobsBeyondTheOpenFileLimitAreLowered() {
        QFETCH(QString, limit);
        QFETCH(QString, told);
        CommandLine command;
        const QString src = command.folder(QStringLiteral("src"));
        const QString out = command.folder(QStringLiteral("out"));
        QStringList sources;
        for (int i = 1; i <= 3; ++i) {
            sources.append(src + QStringLiteral("/clip%1.mp4").arg(i));
            QVERIFY(MakeMp4(sources.last()));
        }
        // A hard limit too, so that the program cannot raise its own.
        const CommandRun run =
            command.run(QStringList{QStringLiteral("--nofile=%1:%1").arg(limit), ConverterProgram,
                                    QStringLiteral("--convert"), QStringLiteral("--jobs"),
                                    QStringLiteral("500"), QStringLiteral("--output-folder"), out} +
                            sources,
                        QStringLiteral("/usr/bin/prlimit"));
        QCOMPARE(run.exitCode, 0);
        // The lowered job count is told exactly once, and all three files still convert.
        QCOMPARE(run.errors.count(told), 1);
        QCOMPARE(run.lines.last(), QStringLiteral("3 converted, 0 failed"));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(ProbeStreams(out + QStringLiteral("/clip%1.avi").arg(i)), AviStreams);
    }

    void parallelRunsDecideAsOneAtATime() {
        CommandLine command;
        // Two sources whose outputs fall on one name in the output folder, a source listed
        // again, a failing file, a file whose output would replace a listed file, and a listed
        // file that would be its own output.
        const QString first = command.folder(QStringLiteral("first"));
        const QString second = command.folder(QStringLiteral("second"));
        QStringList sources;
        for (int i = 1; i <= 4; ++i) {
            sources.append(first + QStringLiteral("/part%1.mp4").arg(i));
            QVERIFY(MakeMp4(sources.last()));
        }
        // second/part2.mp4 shares the output name part2.avi with first/part2.mp4. It is listed
        // first, so first/part2.mp4 is the one refused.
        QVERIFY(MakeMp4(second + QStringLiteral("/part2.mp4")));
        QFile text(first + QStringLiteral("/broken.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("text");
        text.close();
        // ok: part1, second/part2 and part4. failed: first/part2, broken, part3 (it would replace
        // the listed part3.avi) and part3.avi itself (its own output). part1 is repeated.
        const QStringList arguments = {
            first + QStringLiteral("/part1.mp4"), second + QStringLiteral("/part2.mp4"),
            first + QStringLiteral("/part2.mp4"), first + QStringLiteral("/broken.mp4"),
            first + QStringLiteral("/part1.mp4"), first + QStringLiteral("/part3.mp4"),
            first + QStringLiteral("/part4.mp4")};

        QHash<QString, QStringList> linesByJobs;
        QHash<QString, QByteArray> outputsByJobs;
        for (const QString& jobs : {QStringLiteral("1"), QStringLiteral("3")}) {
            const QString out = command.folder(QStringLiteral("out") + jobs);
            // A file listed last stands where an earlier file would write.
            QFile::copy(first + QStringLiteral("/part3.mp4"), out + QStringLiteral("/part3.avi"));
            const CommandRun run = command.run(
                QStringList{QStringLiteral("--convert"), QStringLiteral("--output-folder"), out,
                            QStringLiteral("--jobs"), jobs} +
                arguments + QStringList{out + QStringLiteral("/part3.avi")});
            QCOMPARE(run.exitCode, 1);
            linesByJobs[jobs] =
                Sorted(QStringList(run.lines).replaceInStrings(out, QStringLiteral("OUT")));
            QStringList written;
            for (const QString& name : QDir(out).entryList(QDir::Files, QDir::Name)) {
                written.append(name);
                // part3.avi is a copied .mp4, not a conversion output, so its streams are not
                // probed.
                if (name != QStringLiteral("part3.avi"))
                    QCOMPARE(ProbeStreams(out + QLatin1Char('/') + name), AviStreams);
            }
            outputsByJobs[jobs] = written.join(QLatin1Char('|')).toUtf8();
        }
        // With one job and with three, the lines and the files written must be the same.
        QCOMPARE(linesByJobs[QStringLiteral("3")], linesByJobs[QStringLiteral("1")]);
        QCOMPARE(outputsByJobs[QStringLiteral("3")], outputsByJobs[QStringLiteral("1")]);
        const QStringList& lines = linesByJobs[QStringLiteral("1")];
        QCOMPARE(lines.filter(QStringLiteral("ok ")).size(), 3);
        QCOMPARE(lines.filter(QStringLiteral("failed ")).size(), 4);
        QVERIFY(lines.contains(QStringLiteral("failed %1/part2.mp4: its output OUT/part2.avi was "
                                              "already written by an earlier file of this batch, "
                                              "and was kept")
                                   .arg(first)));
        QVERIFY(
            lines
                .filter(QStringLiteral("failed %1/part3.mp4: its output would replace ").arg(first))
                .size() == 1);
        QVERIFY(lines.filter(QStringLiteral("failed %1/broken.mp4: ").arg(first)).size() == 1);
        QVERIFY(lines.contains(QStringLiteral("repeated %1/part1.mp4: listed more than once, "
                                              "converted once")
                                   .arg(first)));
    }
};

// The test process needs no widgets: the program runs in child processes.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
