#include "convert/batch/file_rules.h"
#include "convert/batch/window_batch.h"
#include "convert/job/encoder_arguments.h"
#include "convert/job/frame_filling.h"
#include "convert/job/job_command.h"
#include "convert/job/job_run.h"
#include "convert/job/partial_output.h"
#include "convert/job/sound_decoding.h"
#include "support/shell_script.h"
#include "support/stand_in_encoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// One file's job in a folder of its own: an older output that must survive a failure, a
// partial file made as the program makes it, and a stand-in encoder.
struct Job {
    explicit Job(const QString& behaviour)
        : encoder(folder.filePath(QStringLiteral("mencoder")),
                  folder.filePath(QStringLiteral("calls.log")), behaviour) {
        WriteFile(output, "older output");
        command.output = output;
        const PartialOutput partial = CreatePartialOutput(output);
        command.partialFolder = partial.folder;
        command.partial = partial.path;
        command.encoder = folder.filePath(QStringLiteral("mencoder"));
        command.plainEncoderArguments = EncoderArguments(source, command.partial);
    }

    // What is left in the folder, the stand-in's own files and the source left out.
    QStringList leftOver() const {
        QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("mencoder"));
        names.removeAll(QStringLiteral("calls.log"));
        return names;
    }

    QTemporaryDir folder;
    QString source = folder.filePath(QStringLiteral("clip.mp4"));
    QString output = folder.filePath(QStringLiteral("clip.avi"));
    StandInEncoder encoder;
    JobCommand command;
};
} // namespace

class TestJobRun : public QObject {
    Q_OBJECT
private slots:
    // The report is the last line of the job's output, after whatever the encoder wrote,
    // a name that imitates a report included.
    void reportIsReadFromTheEnd() {
        JobReport report;
        report.encoder = {RunOutcome::Kind::Signalled, SIGKILL};
        report.soundDecoded = true;
        report.written = WrittenFile::Unchangeable;
        report.readError = EACCES;
        report.diskFull = true;
        report.renameError = EXDEV;
        report.removeError = EROFS;
        report.framesUncopied = true;
        report.pictureFrames = 410;
        JobReport imitation;
        imitation.written = WrittenFile::Whole;
        const QByteArray output =
            "Pos: 1.0s 25f (10%)\rPlaying " + ReportLine(imitation) + "\n" + ReportLine(report);
        const std::optional<JobReport> read = ReportAtEnd(output);
        QVERIFY(read);
        QCOMPARE(int(read->encoder.kind), int(RunOutcome::Kind::Signalled));
        QCOMPARE(read->encoder.detail, SIGKILL);
        QCOMPARE(read->soundDecoded, true);
        QCOMPARE(int(read->written), int(WrittenFile::Unchangeable));
        QCOMPARE(read->readError, EACCES);
        QCOMPARE(read->diskFull, true);
        QCOMPARE(read->renameError, EXDEV);
        QCOMPARE(read->removeError, EROFS);
        QCOMPARE(read->framesUncopied, true);
        QCOMPARE(read->pictureFrames, 410);
        // A job server stopped before it could tell leaves no report, whatever came before.
        QVERIFY(!ReportAtEnd("Pos: 1.0s" + ReportLine(report).chopped(3)));
        QVERIFY(!ReportAtEnd({}));
    }

    // Each way a job can end is told by its cause, a full disk and a partial file left behind
    // included.
    void reasonsNameTheCause_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<int>("renameError");
        QTest::addColumn<int>("removeError");
        QTest::addColumn<QString>("reason");
        const int exited = int(RunOutcome::Kind::Exited);
        QTest::newRow("whole") << exited << 0 << int(WrittenFile::Whole) << false << 0 << 0 << "";
        QTest::newRow("not started")
            << int(RunOutcome::Kind::NotStarted) << EAGAIN << int(WrittenFile::Missing) << false
            << 0 << 0 << "the encoder could not be started (Resource temporarily unavailable)";
        QTest::newRow("nothing written") << exited << 0 << int(WrittenFile::Missing) << false << 0
                                         << 0 << "the encoder wrote no output file";
        QTest::newRow("nothing written on a full disk")
            << exited << 0 << int(WrittenFile::Missing) << true << 0 << 0
            << "the encoder could not write its output: the disk holding /out is full";
        QTest::newRow("cut short") << exited << 0 << int(WrittenFile::Incomplete) << false << 0 << 0
                                   << "the output /out/clip.avi is incomplete (is the disk "
                                      "full?)";
        QTest::newRow("cut short on a full disk")
            << exited << 0 << int(WrittenFile::Incomplete) << true << 0 << 0
            << "the output /out/clip.avi is incomplete: the disk holding it is full";
        QTest::newRow("failed on a full disk")
            << exited << 1 << int(WrittenFile::Missing) << true << 0 << 0
            << "the encoder failed with exit code 1; the disk holding /out is full";
        QTest::newRow("no final name")
            << exited << 0 << int(WrittenFile::Whole) << false << EACCES << 0
            << "its output /out/clip.avi.x.part/clip.avi could not be given its name "
               "/out/clip.avi (Permission denied)";
        QTest::newRow("no final name, partial left")
            << exited << 0 << int(WrittenFile::Whole) << false << EROFS << EROFS
            << "its output /out/clip.avi.x.part/clip.avi could not be given its name "
               "/out/clip.avi (Read-only file system); its partial file "
               "/out/clip.avi.x.part/clip.avi could not be removed (Read-only file system)";
    }
    void reasonsNameTheCause() {
        QFETCH(int, kind);
        QFETCH(int, detail);
        QFETCH(int, written);
        QFETCH(bool, diskFull);
        QFETCH(int, renameError);
        QFETCH(int, removeError);
        QFETCH(QString, reason);
        JobReport report;
        report.encoder = {RunOutcome::Kind(kind), detail};
        report.written = WrittenFile(written);
        report.diskFull = diskFull;
        report.renameError = renameError;
        report.removeError = removeError;
        QCOMPARE(JobFailureReason(report, QStringLiteral("/out/clip.avi.x.part/clip.avi"),
                                  QStringLiteral("/out/clip.avi")),
                 reason);
    }

    // A job whose server ended first is told by the server's end: nothing is known of the
    // encoder, which may have run on.
    void serverEndIsToldAsTheServers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QString>("reason");
        QTest::newRow("killed") << int(RunOutcome::Kind::Signalled) << SIGKILL
                                << "the job server was stopped by signal 9 (Killed)";
        QTest::newRow("failed") << int(RunOutcome::Kind::Exited) << 3
                                << "the job server failed with exit code 3 before the file was "
                                   "done";
        QTest::newRow("ended") << int(RunOutcome::Kind::Exited) << 0
                               << "the job server ended before the file was done";
        QTest::newRow("end unknown") << int(RunOutcome::Kind::Unknown) << 0
                                     << "the job server ended before the file was done";
    }
    void serverEndIsToldAsTheServers() {
        QFETCH(int, kind);
        QFETCH(int, detail);
        QFETCH(QString, reason);
        JobReport report;
        report.serverEnd = RunOutcome{RunOutcome::Kind(kind), detail};
        QCOMPARE(JobFailureReason(report, QStringLiteral("/out/clip.avi.x.part/clip.avi"),
                                  QStringLiteral("/out/clip.avi")),
                 reason);
        // A report without it keeps telling what it does.
        report.serverEnd.reset();
        QCOMPARE(JobFailureReason(report, QStringLiteral("/out/clip.avi.x.part/clip.avi"),
                                  QStringLiteral("/out/clip.avi")),
                 QStringLiteral("the encoder's result could not be read"));
    }

    // However the encoder ends, only a whole file takes the final name; otherwise the older
    // output stands and nothing of the job is left.
    void encoderEnds_data() {
        QTest::addColumn<QString>("behaviour"); // empty: no encoder at all
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("written");
        QTest::newRow("missing encoder") << QString() << int(RunOutcome::Kind::NotStarted) << ENOENT
                                         << int(WrittenFile::Missing);
        QTest::newRow("whole file")
            << QString::fromLatin1(WriteWholeAvi) << int(RunOutcome::Kind::Exited) << 0
            << int(WrittenFile::Whole);
        QTest::newRow("nothing written")
            << "exit 0" << int(RunOutcome::Kind::Exited) << 0 << int(WrittenFile::Missing);
        QTest::newRow("cut file") << "printf 'RIFF\\377\\0\\0\\0AVI LIST' > \"$out\""
                                  << int(RunOutcome::Kind::Exited) << 0
                                  << int(WrittenFile::Incomplete);
        QTest::newRow("failure code") << "write_whole_avi; exit 4" << int(RunOutcome::Kind::Exited)
                                      << 4 << int(WrittenFile::Missing);
        QTest::newRow("killed") << "write_whole_avi; kill -KILL $$"
                                << int(RunOutcome::Kind::Signalled) << SIGKILL
                                << int(WrittenFile::Missing);
    }
    void encoderEnds() {
        QFETCH(QString, behaviour);
        QFETCH(int, kind);
        QFETCH(int, detail);
        QFETCH(int, written);
        Job job(behaviour);
        if (behaviour.isEmpty())
            QFile::remove(job.command.encoder);
        const JobReport report = RunJob(job.command);
        QCOMPARE(int(report.encoder.kind), kind);
        QCOMPARE(report.encoder.detail, detail);
        QCOMPARE(int(report.written), written);
        QCOMPARE(report.removeError, 0);
        QCOMPARE(job.leftOver(), QStringList({QStringLiteral("clip.avi")}));
        if (written == int(WrittenFile::Whole))
            QCOMPARE(TraceIn(job.output), job.source.toUtf8());
        else
            QCOMPARE(ReadAll(job.output), QByteArray("older output"));
    }

    // The decoded sound goes to the encoder when the decoder made it and the encoder wrote it,
    // and is removed either way; without it the encoder converts as it would alone.
    void decodedSoundGoesToTheEncoder_data() {
        QTest::addColumn<QByteArray>("decoder");
        QTest::addColumn<bool>("encoderGivesUp");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("decoded") << QByteArray("printf 'RIFF' > \"$1\"") << false << true;
        QTest::newRow("decoder failed")
            << QByteArray("printf 'RIFF' > \"$1\"; exit 1") << false << false;
        // The encoder, finding no sound it can make out, ends well with none.
        QTest::newRow("nothing decoded") << QByteArray("exit 0") << false << false;
        // As the real encoder does when the sound's start comes too slowly to make it out: it
        // gives up on the sound and ends well first, the decoder still at work.
        QTest::newRow("encoder gave up on the sound")
            << QByteArray("cat \"$1.ended\" > /dev/null") << true << false;
    }
    void decodedSoundGoesToTheEncoder() {
        QFETCH(QByteArray, decoder);
        QFETCH(bool, encoderGivesUp);
        QFETCH(bool, decoded);
        // Like the real encoder it reads its sound to the end before it ends, and writes sound
        // only when there was some to read. One that gives up holds the decoder until its end.
        Job job(QStringLiteral("sound=\n"
                               "while [ $# -gt 0 ]; do\n"
                               "  if [ \"$1\" = -audiofile ]; then\n"
                               "    if [ -p \"$2.ended\" ]; then exec 5> \"$2.ended\"\n"
                               "    elif [ -n \"$(cat \"$2\")\" ]; then sound=sound; fi\n"
                               "  fi\n"
                               "  shift\n"
                               "done\n") +
                QString::fromLatin1(WriteWholeAvi) + QStringLiteral(" $sound\n"));
        job.command.sound = SoundFileIn(job.command.partialFolder);
        job.command.decoder =
            WriteShellScript(job.folder.filePath(QStringLiteral("decoder")), decoder);
        job.command.decoderArguments = {job.command.sound};
        if (encoderGivesUp)
            QCOMPARE(
                ::mkfifo(QFile::encodeName(job.command.sound + QStringLiteral(".ended")), 0600), 0);
        job.command.encoderArguments = EncoderArguments(
            job.source, job.command.partial, {QStringLiteral("-audiofile"), job.command.sound});
        const JobReport report = RunJob(job.command);
        QCOMPARE(report.soundDecoded, decoded);
        QVERIFY(report.whole());
        const QList<QStringList> calls = job.encoder.calls();
        // The encoder that read a failed decoder's sound is run again on its own.
        QCOMPARE(calls.size(), decoded ? 1 : 2);
        QCOMPARE(calls.last().mid(1),
                 decoded ? job.command.encoderArguments : job.command.plainEncoderArguments);
        QVERIFY(!QFile::exists(job.command.sound));
    }

    // The encoder reads the picture copied at an even rate; when it could not be copied the
    // encoder does not run, the failure is told, and the copy is removed either way.
    void copiedFramesGoToTheEncoder_data() {
        QTest::addColumn<QByteArray>("copier");
        QTest::addColumn<bool>("copied");
        QTest::newRow("copied") << QByteArray("printf 'RIFF' > \"$1\"") << true;
        QTest::newRow("copier failed") << QByteArray("printf 'RIFF' > \"$1\"; exit 1") << false;
        QTest::newRow("nothing copied") << QByteArray("exit 0") << false;
    }
    void copiedFramesGoToTheEncoder() {
        QFETCH(QByteArray, copier);
        QFETCH(bool, copied);
        Job job(QString::fromLatin1(WriteWholeAvi));
        job.command.frames = FramesFileIn(job.command.partialFolder);
        job.command.frameCopier =
            WriteShellScript(job.folder.filePath(QStringLiteral("copier")), copier);
        job.command.frameCopierArguments = {job.command.frames};
        job.command.plainEncoderArguments =
            EncoderArguments(job.command.frames, job.command.partial);
        const JobReport report = RunJob(job.command);
        QCOMPARE(report.framesUncopied, !copied);
        QCOMPARE(report.whole(), copied);
        const QList<QStringList> calls = job.encoder.calls();
        QCOMPARE(calls.size(), copied ? 1 : 0);
        if (copied)
            QCOMPARE(calls.last().mid(1), job.command.plainEncoderArguments);
        else
            QVERIFY(JobFailureReason(report, job.command.partial, job.output)
                        .startsWith(QStringLiteral("its frames stand unevenly apart, and ffmpeg "
                                                   "could not copy them")));
        QCOMPARE(job.leftOver(),
                 QStringList({QStringLiteral("clip.avi"), QStringLiteral("copier")}));
        QCOMPARE(ReadAll(job.output) == "older output", !copied);
    }

    // The encoder is left to finish its file whatever ends the program: a Ctrl+C or a hang-up at
    // the terminal the program was started from reaches the program's group, not the encoder's.
    void encoderRunsInAProcessGroupOfItsOwn() {
        Job job(QStringLiteral("[ \"$(cut -d' ' -f5 /proc/$$/stat)\" = \"$$\" ] || exit 7\n"
                               "write_whole_avi"));
        QVERIFY(RunJob(job.command).whole());
    }

    // A whole file that cannot take its name is removed, and both failures are told.
    void fileThatCannotTakeItsNameIsRemoved() {
        Job job(QString::fromLatin1(WriteWholeAvi));
        QFile::remove(job.output);
        QVERIFY(QDir().mkpath(job.output + QStringLiteral("/inside")));
        const JobReport report = RunJob(job.command);
        QCOMPARE(int(report.written), int(WrittenFile::Whole));
        QVERIFY(report.renameError != 0);
        QVERIFY(!report.whole());
        QVERIFY(!QFile::exists(job.command.partialFolder));
    }
};

QTEST_GUILESS_MAIN(TestJobRun)
#include "test_job_run.moc"
