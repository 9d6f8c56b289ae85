/*
 * Checks that the converter can be stopped and run again without redoing finished work. The first
 * test converts e and f once, then cuts e's output and backdates f's. It stops a run with SIGINT
 * while c is held, then reruns over the whole source folder with --skip-existing and checks the
 * report lines and the per-source encoder call counts. The second test splits five real clips
 * across parallel invocations and checks the outputs match one single run. A repeat of the split
 * run must then report every clip as skipped. HeldStandIn pauses the encoder on a named file
 * through marker files in its folder.
 */
#include "convert/media/avi_file.h"
#include "support/command_line_run.h"
#include "support/held_stand_in.h"
#include "support/marker_files.h"
#include "support/media.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <csignal>

namespace {
// How many times the encoder was run for each source name.
QMap<QString, int> CallsBySource(const StandInEncoder& encoder) {
    // The source of each call is the argument just before "-o", keyed by base name, so
    // "…/src/a.mp4" counts under "a.mp4". A call without "-o" gives index -2, and value() returns
    // an empty name.
    QMap<QString, int> calls;
    for (const QStringList& call : encoder.calls())
        ++calls[QFileInfo(call.value(call.indexOf(QStringLiteral("-o")) - 1)).fileName()];
    return calls;
}

// Taken by value and sorted, so report lines compare without regard to the order in which jobs
// finished.
QStringList Sorted(QStringList lines) {
    lines.sort();
    return lines;
}
} // namespace

class TestCommandLineResume : public QObject {
    Q_OBJECT
private slots:
    // A run stopped half-way, then run again: every file is converted once in all, and an
    // output that is cut or older than its source is done again.
    void rerunPicksUpWhereARunStopped() {
        CommandLine command;
        // Its marker folder lets the test hold the encoder on a file and see when it starts or
        // ends.
        const HeldStandIn held(command.folder(QStringLiteral("marks")));
        const QString src = command.folder(QStringLiteral("src"));
        const QString out = command.folder(QStringLiteral("out"));
        const QString program = command.programWithStandIn(held.behaviour());
        // Builds a source path from a bare name, e.g. "a" gives src + "/a.mp4".
        const auto source = [&src](const char* name) {
            return src + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mp4");
        };
        for (const char* name : {"a", "b", "c", "d", "e", "f"})
            TouchFile(source(name));

        // Outputs left by an earlier run: e's was cut short, f's source changed since.
        QCOMPARE(command
                     .run({QStringLiteral("--convert"), QStringLiteral("--output-folder"), out,
                           source("e"), source("f")},
                          program)
                     .exitCode,
                 0);
        QFile cut(out + QStringLiteral("/e.avi"));
        // Three bytes off the end leave e.avi no longer whole, so the rerun must not take it as
        // already converted.
        QVERIFY(cut.resize(cut.size() - 3));
        QFile older(out + QStringLiteral("/f.avi"));
        QVERIFY(older.open(QIODevice::ReadWrite));
        // An hour back makes f.avi older than f.mp4, which was touched before the first run, so
        // the rerun must convert f again.
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
        older.close();

        // Stopped with Ctrl+C while c converts: c finishes, d never starts.
        held.hold(QStringLiteral("c.mp4"));
        QProcess stopped;
        command.prepare(stopped);
        stopped.start(program, {QStringLiteral("--convert"), QStringLiteral("--jobs"),
                                QStringLiteral("1"), QStringLiteral("--output-folder"), out,
                                source("a"), source("b"), source("c"), source("d")});
        QVERIFY(WaitForFiles({held.started(QStringLiteral("c.mp4"))}));
        ::kill(pid_t(stopped.processId()), SIGINT);
        // Released only once the program has taken the stop in, so that d surely never starts.
        stopped.setReadChannel(QProcess::StandardError);
        QByteArray errors;
        // Reads stderr until the program says it is stopping, or until 60 seconds pass with no new
        // output.
        while (!errors.contains("stopping") && stopped.waitForReadyRead(60000))
            errors += stopped.readAllStandardError();
        QVERIFY(errors.contains("stopping"));
        // Releasing c only now means the program can no longer start d once c ends.
        held.release(QStringLiteral("c.mp4"));
        QVERIFY(stopped.waitForFinished(60000));
        // 130 is 128 plus SIGINT's number 2, the usual exit code for a run ended by Ctrl+C.
        QCOMPARE(stopped.exitCode(), 130);

        // The whole src folder is given, so all six sources are considered, and --skip-existing
        // decides which to redo.
        const CommandRun rerun =
            command.run({QStringLiteral("--convert"), QStringLiteral("--skip-existing"),
                         QStringLiteral("--output-folder"), out, src},
                        program);
        QCOMPARE(rerun.exitCode, 0);
        QStringList expected;
        for (const char* name : {"a", "b", "c"})
            expected.append(QStringLiteral("skipped %1 -> %2/%3.avi (already converted)")
                                .arg(source(name), out, QLatin1String(name)));
        for (const char* name : {"d", "e", "f"})
            expected.append(
                QStringLiteral("ok %1 -> %2/%3.avi").arg(source(name), out, QLatin1String(name)));
        // Three skipped (a, b, c) and three converted: d never started, and e and f were damaged.
        expected.append(QStringLiteral("3 converted, 0 failed, 3 skipped"));
        QCOMPARE(Sorted(rerun.lines), Sorted(expected));

        // a, b and c were encoded by the stopped run and d by the rerun, each once; e and f were
        // encoded by the first run and again by the rerun.
        const QMap<QString, int> calls = CallsBySource(*command.standIn);
        for (const char* name : {"a", "b", "c", "d"})
            QCOMPARE(calls.value(QLatin1String(name) + QStringLiteral(".mp4")), 1);
        for (const char* name : {"e", "f"})
            QCOMPARE(calls.value(QLatin1String(name) + QStringLiteral(".mp4")), 2);
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            const QString output =
                out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".avi");
            QVERIFY(CheckFileBytes(output, IsWholeAvi));
            // The trace in each output must name its own source, so no output came from another
            // file.
            QCOMPARE(TraceIn(output), QFile::encodeName(source(name)));
        }
    }

    // The work spread by GNU parallel, one program per few files, ends as one run ends, and a
    // second spread run finds everything done.
    void spreadWithParallelEqualsOneRun() {
        CommandLine command;
        const QString src = command.folder(QStringLiteral("src"));
        QStringList clips;
        for (int i = 1; i <= 5; ++i) {
            clips.append(src + QStringLiteral("/clip%1.mp4").arg(i));
            QVERIFY(MakeMp4(clips.last()));
        }
        // Lists output names in name order, but returns just one "not whole: NAME" entry when any
        // file has no streams, so a broken file makes the comparison fail and names that file.
        const auto outputs = [](const QString& folder) {
            QStringList names =
                QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& name : names)
                if (ProbeStreams(folder + QLatin1Char('/') + name).isEmpty())
                    return QStringList{QStringLiteral("not whole: ") + name};
            return names;
        };
        const QString single = command.folder(QStringLiteral("single"));
        QCOMPARE(command
                     .run(QStringList{QStringLiteral("--convert"),
                                      QStringLiteral("--output-folder"), single} +
                          clips)
                     .exitCode,
                 0);

        const QString spread = command.folder(QStringLiteral("spread"));
        // -j2 runs two programs at a time and -n2 gives each program two paths, so the five clips
        // are split 2, 2, 1. The clips after ":::" are parallel's inputs.
        const QStringList parallel = QStringList{QStringLiteral("-j2"),
                                                 QStringLiteral("-n2"),
                                                 ConverterProgram,
                                                 QStringLiteral("--convert"),
                                                 QStringLiteral("--json"),
                                                 QStringLiteral("--skip-existing"),
                                                 QStringLiteral("--output-folder"),
                                                 spread,
                                                 QStringLiteral(":::")} +
                                     clips;
        // --json makes each report line a JSON object; a line that is not one gives an empty
        // status.
        const auto statuses = [](const CommandRun& run) {
            QStringList found;
            for (const QString& line : run.lines)
                found.append(QJsonDocument::fromJson(line.toUtf8())
                                 .object()
                                 .value(QStringLiteral("status"))
                                 .toString());
            found.sort();
            return found;
        };
        const CommandRun first = command.run(parallel, QStringLiteral("/usr/bin/parallel"));
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(statuses(first).count(QStringLiteral("converted")), clips.size());
        // The split runs must leave the same names, each whole, as the single run into its own
        // folder.
        QCOMPARE(outputs(spread), outputs(single));
        const CommandRun second = command.run(parallel, QStringLiteral("/usr/bin/parallel"));
        QCOMPARE(second.exitCode, 0);
        // The second split run finds every output whole and converts nothing.
        QCOMPARE(statuses(second).count(QStringLiteral("skipped")), clips.size());
        QCOMPARE(statuses(second).count(QStringLiteral("converted")), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineResume)
#include "test_command_line_resume.moc"
