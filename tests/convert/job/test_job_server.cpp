// The one process that runs a run's jobs: every job of the run goes to it, each tells its end
// and its report, and a server that dies takes only the jobs it had not finished with it.
#include "convert/job/encoder_arguments.h"
#include "convert/job/job_command.h"
#include "convert/job/job_server.h"
#include "convert/job/partial_output.h"
#include "platform/system/captured_output.h"
#include "support/stand_in_encoder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct EndSeen {
    bool called = false;
    int calls = 0;
    std::optional<RunOutcome> serverEnd;
};

// A job whose stand-in encoder runs behaviour and tells, on its output, the process that
// started it.
struct ServedJob {
    ServedJob(const QTemporaryDir& folder, const QString& name, const QString& behaviour)
        : encoder(folder.filePath(name + QStringLiteral(".sh")),
                  folder.filePath(name + QStringLiteral(".log")),
                  QStringLiteral("echo \"started by $PPID\"\n") + behaviour) {
        command.output = folder.filePath(name + QStringLiteral(".avi"));
        const PartialOutput partial = CreatePartialOutput(command.output);
        command.partialFolder = partial.folder;
        command.partial = partial.path;
        command.encoder = folder.filePath(name + QStringLiteral(".sh"));
        command.plainEncoderArguments =
            EncoderArguments(folder.filePath(name + QStringLiteral(".mp4")), command.partial);
        command.shareProgress = true;
    }

    JobServer::EndCall onEnd() {
        return [this](const std::optional<RunOutcome>& serverEnd) {
            seen.called = true;
            ++seen.calls;
            seen.serverEnd = serverEnd;
        };
    }

    StandInEncoder encoder;
    JobCommand command;
    CapturedOutput output = CapturedOutput::create();
    EndSeen seen;
};

QByteArray StartedBy(const QByteArray& output) {
    const qsizetype at = output.indexOf("started by ");
    return at < 0 ? QByteArray() : output.mid(at + 11).split('\n').first();
}
} // namespace

class TestJobServer : public QObject {
    Q_OBJECT
private slots:
    // Names travel whole, whatever they hold; anything cut or out of step is refused.
    void commandsTravelWhole() {
        JobCommand command;
        command.output = QStringLiteral("/out/a\nb c\u00e9\u6f22.avi");
        command.partialFolder = command.output + QStringLiteral(".x.part");
        command.partial = command.partialFolder + QStringLiteral("/a\nb c\u00e9\u6f22.avi");
        command.sound = QStringLiteral("/out/\"quoted\" $(sound).wav");
        command.decoder = QStringLiteral("/usr/bin/ffmpeg");
        command.decoderArguments = {QStringLiteral("-i"), QStringLiteral("file:/in/-x;rm -rf ~")};
        command.frames = QStringLiteral("/out/a\nb.avi.x.frames.avi");
        command.frameCopier = QStringLiteral("/usr/local/bin/ffmpeg");
        command.frameCopierArguments = {QStringLiteral("-r"), QStringLiteral("30000/1001")};
        command.encoder = QStringLiteral("/usr/bin/mencoder");
        command.encoderArguments = {QString(), QString::fromUtf8("a\0b", 3)};
        command.plainEncoderArguments = {QStringLiteral("-o"), command.partial};
        command.shareProgress = true;
        command.framesToKeep = 600;
        command.soundCut = 0.021333;
        const QByteArray bytes = EncodeJobCommand(42, command);
        const auto decoded = DecodeJobCommand(bytes);
        QVERIFY(decoded);
        QCOMPARE(decoded->first, quint64(42));
        const JobCommand& back = decoded->second;
        QCOMPARE(back.output, command.output);
        QCOMPARE(back.partialFolder, command.partialFolder);
        QCOMPARE(back.partial, command.partial);
        QCOMPARE(back.sound, command.sound);
        QCOMPARE(back.decoder, command.decoder);
        QCOMPARE(back.decoderArguments, command.decoderArguments);
        QCOMPARE(back.frames, command.frames);
        QCOMPARE(back.frameCopier, command.frameCopier);
        QCOMPARE(back.frameCopierArguments, command.frameCopierArguments);
        QCOMPARE(back.encoder, command.encoder);
        QCOMPARE(back.encoderArguments, command.encoderArguments);
        QCOMPARE(back.plainEncoderArguments, command.plainEncoderArguments);
        QCOMPARE(back.shareProgress, true);
        QCOMPARE(back.framesToKeep, qint64(600));
        QCOMPARE(back.soundCut, 0.021333);
        QVERIFY(!DecodeJobCommand(bytes.chopped(1)));
        QVERIFY(!DecodeJobCommand(bytes + 'x'));
    }

    // Jobs sent together run side by side in one process that is not the program; each gets its
    // encoder's output and its own report, and its end is told once.
    void jobsOfARunShareOneServer() {
        QTemporaryDir folder;
        std::vector<std::unique_ptr<ServedJob>> jobs;
        for (const char* name : {"one", "two", "three"})
            jobs.push_back(std::make_unique<ServedJob>(folder, QString::fromLatin1(name),
                                                       QString::fromLatin1(WriteWholeAvi)));
        // The second fails: its report must not be taken for another's.
        QFile::remove(jobs[1]->command.encoder);
        JobServer server(QStringLiteral(REEL_JOB_SERVER_PATH));
        // The server started ahead of the first job is the one that runs them all.
        server.startEarly();
        for (const auto& job : jobs)
            QCOMPARE(server.run(job->command, job->output, job->onEnd()), 0);
        QTRY_VERIFY(std::all_of(jobs.begin(), jobs.end(),
                                [](const auto& job) { return job->seen.called; }));
        QByteArray server0;
        for (const auto& job : jobs) {
            QCOMPARE(job->seen.calls, 1);
            QVERIFY(!job->seen.serverEnd);
            const QByteArray output = job->output.read();
            const std::optional<JobReport> report = ReportAtEnd(output);
            QVERIFY(report);
            const bool failing = job == jobs[1];
            QCOMPARE(report->whole(), !failing);
            QCOMPARE(QFile::exists(job->command.output), !failing);
            QVERIFY(!QFile::exists(job->command.partialFolder));
            if (failing)
                continue;
            const QByteArray startedBy = StartedBy(output);
            QVERIFY(!startedBy.isEmpty());
            QVERIFY(startedBy != QByteArray::number(::getpid()));
            if (server0.isEmpty())
                server0 = startedBy;
            QCOMPARE(startedBy, server0);
        }
    }

    // A server killed mid-job ends the jobs it had not told the end of, saying how it ended,
    // and the next job gets a new one.
    void killedServerEndsItsJobs() {
        QTemporaryDir folder;
        const QString started = folder.filePath(QStringLiteral("started"));
        const QString gate = folder.filePath(QStringLiteral("gate"));
        QCOMPARE(::mkfifo(QFile::encodeName(started).constData(), 0600), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
        // Tells who started it, then holds until the test opens the gate.
        ServedJob held(folder, QStringLiteral("held"),
                       QStringLiteral("echo $PPID > '%1'\ncat '%2' > /dev/null\nwrite_whole_avi\n")
                           .arg(started, gate));
        JobServer server(QStringLiteral(REEL_JOB_SERVER_PATH));
        QCOMPARE(server.run(held.command, held.output, held.onEnd()), 0);
        QFile pidFile(started);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t serverPid = pidFile.readAll().trimmed().toInt();
        QVERIFY(serverPid > 0 && serverPid != ::getpid());
        QCOMPARE(::kill(serverPid, SIGKILL), 0);
        QTRY_VERIFY(held.seen.called);
        QVERIFY(held.seen.serverEnd);
        QCOMPARE(int(held.seen.serverEnd->kind), int(RunOutcome::Kind::Signalled));
        QCOMPARE(held.seen.serverEnd->detail, SIGKILL);
        QVERIFY(!ReportAtEnd(held.output.read()));
        QFile opened(gate);
        QVERIFY(opened.open(QIODevice::WriteOnly));
        opened.close();

        ServedJob next(folder, QStringLiteral("next"), QString::fromLatin1(WriteWholeAvi));
        QCOMPARE(server.run(next.command, next.output, next.onEnd()), 0);
        QTRY_VERIFY(next.seen.called);
        QVERIFY(!next.seen.serverEnd);
        const QByteArray output = next.output.read();
        QVERIFY(ReportAtEnd(output) && ReportAtEnd(output)->whole());
        QVERIFY(StartedBy(output) != QByteArray::number(serverPid));
        QCOMPARE(held.seen.calls, 1);
    }

    // Without its program in the program folder no job is taken, none is told an end, and
    // nothing is left running that would take the next.
    void missingServerProgramRefusesTheJob() {
        QTemporaryDir folder;
        ServedJob job(folder, QStringLiteral("one"), QString::fromLatin1(WriteWholeAvi));
        JobServer server(JobServerPath(folder.path()));
        // A start ahead of the first job fails quietly; the job is told.
        server.startEarly();
        QCOMPARE(server.run(job.command, job.output, job.onEnd()), ENOENT);
        QCOMPARE(server.run(job.command, job.output, job.onEnd()), ENOENT);
        QVERIFY(!job.seen.called);
        QVERIFY(QFileInfo(job.command.partialFolder).isDir());
    }

    // The server starts once a run, before the first file: the window's libraries, which it
    // never calls, would be most of its start.
    void serverProgramLoadsQtCoreAlone() {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(REEL_JOB_SERVER_PATH)});
        QVERIFY(ldd.waitForFinished());
        QCOMPARE(ldd.exitCode(), 0);
        const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(loaded.contains(QStringLiteral("libQt6Core")), qPrintable(loaded));
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libfontconfig"})
            QVERIFY2(!loaded.contains(QLatin1String(library)), qPrintable(loaded));
    }
};

QTEST_GUILESS_MAIN(TestJobServer)
#include "test_job_server.moc"
