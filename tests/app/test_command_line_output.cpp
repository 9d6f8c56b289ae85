/*
 * Tests what the converter writes to standard output, by running it through the CommandLine helper
 * or a QProcess that helper has prepared. Each test makes its own source and output folders and
 * clips, starts a run, then checks the exit code, the report lines and the files left in the
 * output folder. JSON mode must give one parseable object per line, with the summary last. Plain
 * mode must keep names with control characters or bytes that are not text on one shell-quoted
 * line. A report that cannot be written must stop the run with exit code 4, and files already
 * begun must still finish whole.
 */
#include "support/command_line_run.h"
#include "support/held_stand_in.h"
#include "support/marker_files.h"
#include "support/media.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <fcntl.h>
#include <unistd.h>

class TestCommandLineOutput : public QObject {
    Q_OBJECT
private slots:
    // Every line a script reads is one JSON object, whatever the names hold.
    void jsonReportReadsLineByLine() {
        CommandLine command;
        const QString src = command.folder(QStringLiteral("src"));
        const QString out = command.folder(QStringLiteral("out"));
        const QString good = src + QStringLiteral("/good.mp4");
        // The double quote and the newline must both be escaped in JSON, or this name would break
        // its line apart.
        const QString odd = src + QStringLiteral("/we\"ird\nname.mp4");
        const QString done = src + QStringLiteral("/done.mp4");
        const QString broken = src + QStringLiteral("/broken.mp4");
        for (const QString& clip : {good, odd, done})
            QVERIFY(MakeMp4(clip));
        // A file holding plain text under a video name, so its conversion fails.
        QFile text(broken);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a video");
        text.close();
        // Converting done.mp4 first leaves its output in place, so the --skip-existing run below
        // reports it as skipped.
        QCOMPARE(
            command.run({QStringLiteral("--convert"), QStringLiteral("--output-folder"), out, done})
                .exitCode,
            0);

        // Seven names: good.mp4 twice, and broken.mp4 three times, spelt absolute, relative and
        // with "/./". Each later naming of a file already named, in any spelling, counts as
        // repeated: here three times.
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--json"),
                         QStringLiteral("--skip-existing"), QStringLiteral("--output-folder"), out,
                         good, odd, broken, good, done, QStringLiteral("src/broken.mp4"),
                         src + QStringLiteral("/./broken.mp4")});
        // One failed file makes the whole run end with 1, as in the other tests.
        QCOMPARE(run.exitCode, 1);
        QStringList statuses;
        QJsonObject summary;
        QString oddOutput;
        for (const QString& line : run.lines) {
            QJsonParseError error{};
            // Any line that is not one whole JSON object leaves error set and fails the compare
            // below.
            const QJsonObject object = QJsonDocument::fromJson(line.toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            const QString status = object.value(QStringLiteral("status")).toString();
            // The summary is kept apart and checked byte for byte after the loop.
            if (status == QLatin1String("summary")) {
                summary = object;
                continue;
            }
            statuses.append(status + QLatin1Char(' ') +
                            object.value(QStringLiteral("source")).toString());
            // Every file line, repeated and skipped ones included, must carry a numeric seconds
            // field.
            QVERIFY(object.value(QStringLiteral("seconds")).isDouble());
            if (object.value(QStringLiteral("source")).toString() == odd)
                oddOutput = object.value(QStringLiteral("output")).toString();
        }
        // Sorting makes the comparison independent of the order the lines arrive in.
        statuses.sort();
        QCOMPARE(
            statuses,
            (QStringList{QStringLiteral("converted ") + good, QStringLiteral("converted ") + odd,
                         QStringLiteral("failed ") + broken, QStringLiteral("repeated ") + broken,
                         QStringLiteral("repeated ") + broken, QStringLiteral("repeated ") + good,
                         QStringLiteral("skipped ") + done}));
        // The summary must be the last line, with its keys in alphabetical order and no spaces.
        // Its counts match the seven statuses above: 2 converted, 1 failed, 3 repeated, 1 skipped,
        // 0 not started.
        QCOMPARE(run.lines.last().toUtf8(),
                 QByteArray(R"({"converted":2,"failed":1,"not_started":0,"repeated":3,)"
                            R"("skipped":1,"status":"summary"})"));
        // The output name keeps the quote and the newline; only the extension changes to .avi.
        QCOMPARE(oddOutput, out + QStringLiteral("/we\"ird\nname.avi"));
        QVERIFY(!ProbeStreams(oddOutput).isEmpty());
    }

    void namesWithControlCharactersKeepToOneLine() {
        CommandLine command;
        const QString src = command.folder(QStringLiteral("src"));
        const QString clip = src + QStringLiteral("/two\nlines.mp4");
        QVERIFY(MakeMp4(clip));
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--beside-source"), clip});
        QCOMPARE(run.exitCode, 0);
        // In plain mode the newline is written as $'\n' between single-quoted parts, so the report
        // line stays whole.
        QCOMPARE(run.lines,
                 (QStringList{QStringLiteral("ok '%1/two'$'\\n''lines.mp4' -> '%1//two'$'\\n'"
                                             "'lines.avi'")
                                  .arg(src),
                              QStringLiteral("1 converted, 0 failed")}));
    }

    void nameThatIsNotTextIsToldWithItsBytes() {
        CommandLine command;
        QProcess process;
        // prepare sets the process up like a command run; here the converter is started through
        // bash instead of directly.
        command.prepare(process);
        // Only a shell hands the program bytes that are not text.
        process.start(
            QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --convert --beside-source \"$(printf 'x\\377.mp4')\""),
             ConverterProgram});
        // The argument with byte 0xFF must fail with exit code 1. It is reported with that byte as
        // $'\xff', followed by the plain summary.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 QStringLiteral("failed 'x'$'\\xff''.mp4': its name is not valid text in this "
                                "system's encoding, so it cannot be handled\n0 converted, 1 "
                                "failed\n"));

        // Met in a folder, such a file is told the same way, beside the files converted.
        const QString folder = command.folder(QStringLiteral("tree"));
        QVERIFY(MakeMp4(folder + QStringLiteral("/good.mp4")));
        // The name is built from bytes, since a QString cannot hold 0xFE. The file is then made
        // with ::open rather than QFile.
        const QByteArray odd = QFile::encodeName(folder) + "/odd\xfe.MP4";
        const int made = ::open(odd.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(made >= 0);
        ::close(made);
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--beside-source"), folder});
        QCOMPARE(run.exitCode, 1);
        // Three lines: the converted good.mp4, the failure for the odd name, and the summary.
        QCOMPARE(run.lines.size(), 3);
        QVERIFY(run.lines.contains(QStringLiteral("failed '%1/odd'$'\\xfe''.MP4': its name is not "
                                                  "valid text in this system's encoding, so it "
                                                  "cannot be handled")
                                       .arg(folder)));
        QCOMPARE(run.lines.last(), QStringLiteral("1 converted, 1 failed"));
        // No text leads to it, so the temporary folder could not remove it either.
        QCOMPARE(::unlink(odd.constData()), 0);
    }

    // The two rows reach a failed write in different ways. /dev/full refuses each write with
    // ENOSPC. In the other, sh closes descriptor 1 with >&- before exec, so any write to it gets
    // EBADF.
    void reportThatCannotBeWrittenStopsTheRun_data() {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("full disk") << false << QByteArray("No space left on device");
        // Started with no standard output at all: none of the program's own files or channels
        // may take its place and receive the report.
        QTest::newRow("closed") << true << QByteArray("Bad file descriptor");
    }
    void reportThatCannotBeWrittenStopsTheRun() {
        QFETCH(bool, closed);
        QFETCH(QByteArray, why);
        CommandLine command;
        const QString src = command.folder(QStringLiteral("src"));
        const QString out = command.folder(QStringLiteral("out"));
        QStringList clips;
        for (const QString& name :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            clips.append(src + QLatin1Char('/') + name + QStringLiteral(".mp4"));
            QVERIFY(MakeMp4(clips.last()));
        }
        QProcess process;
        command.prepare(process);
        // --jobs 1 runs the files one after another, so the first failed report line leaves only
        // a.avi and stops b and c before they start.
        const QStringList arguments =
            QStringList{QStringLiteral("--convert"), QStringLiteral("--jobs"), QStringLiteral("1"),
                        QStringLiteral("--output-folder"), out} +
            clips;
        if (closed) {
            process.start(QStringLiteral("sh"),
                          QStringList{QStringLiteral("-c"),
                                      QStringLiteral("exec \"$0\" \"$@\" >&-"), ConverterProgram} +
                              arguments);
        } else {
            process.setStandardOutputFile(QStringLiteral("/dev/full"));
            process.start(ConverterProgram, arguments);
        }
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Exit code 4 means the report could not be written, unlike the 1 for a failed file.
        QCOMPARE(process.exitCode(), 4);
        const QByteArray errors = process.readAllStandardError();
        // On failure QVERIFY2 prints the whole standard error, to show what was written instead.
        QVERIFY2(errors.contains("could not be written to standard output: " + why),
                 errors.constData());
        // The file whose line could not be written is whole; no further file started.
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("a.avi")});
        QVERIFY(!ProbeStreams(out + QStringLiteral("/a.avi")).isEmpty());
    }

    // The reader goes away while encoders still write, as with "| head -n 1".
    void closedPipeLetsRunningFilesFinishWhole() {
        CommandLine command;
        const HeldStandIn held(command.folder(QStringLiteral("marks")));
        held.holdAll();
        const QString src = command.folder(QStringLiteral("src"));
        const QString out = command.folder(QStringLiteral("out"));
        const QString program = command.programWithStandIn(held.behaviour());
        QStringList sources;
        for (const QString& name :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}) {
            sources.append(src + QLatin1Char('/') + name + QStringLiteral(".mp4"));
            TouchFile(sources.last());
        }
        QProcess process;
        command.prepare(process);
        // pipefail makes bash exit with the converter's code rather than head's 0. head -n 1 exits
        // after the first line and closes the pipe.
        process.start(QStringLiteral("bash"),
                      QStringList{QStringLiteral("-c"),
                                  QStringLiteral("set -o pipefail; \"$0\" \"$@\" | head -n 1"),
                                  program, QStringLiteral("--convert"), QStringLiteral("--jobs"),
                                  QStringLiteral("2"), QStringLiteral("--output-folder"), out} +
                          sources);
        // Waiting for b to start means both job slots are busy before a is let go.
        QVERIFY(WaitForFiles({held.started(QStringLiteral("b.mp4"))}));
        held.release(QStringLiteral("a.mp4"));
        // a's ok line is the one line head passes on.
        QVERIFY(process.waitForReadyRead(60000));
        QVERIFY(process.readAllStandardOutput().startsWith("ok " + QFile::encodeName(sources[0])));
        // c starts only after a's slot is freed. By then head has its line, so the lines for b and
        // c meet a closed pipe.
        QVERIFY(WaitForFiles({held.started(QStringLiteral("c.mp4"))}));
        held.release(QStringLiteral("b.mp4"));
        held.release(QStringLiteral("c.mp4"));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // The broken pipe gives the same exit code 4 as the other failed writes, but the jobs
        // already running still finish.
        QCOMPARE(process.exitCode(), 4);
        QVERIFY(process.readAllStandardError().contains("Broken pipe"));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("a.avi"), QStringLiteral("b.avi"),
                              QStringLiteral("c.avi")}));
        // Each output's trace must name its own source, so no output was mixed up or cut short.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(TraceIn(out + QStringLiteral("/%1.avi").arg(QChar(u'a' + i))),
                     QFile::encodeName(sources[i]));
        // d never started, because the failed write stopped any new job.
        QVERIFY(!QFile::exists(held.started(QStringLiteral("d.mp4"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLineOutput)
#include "test_command_line_output.moc"
