#include "convert/batch/file_rules.h"
#include "convert/batch/parallel_conversion.h"
#include "convert/job/job_run.h"
#include "support/media.h"
#include "support/stand_in_encoder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// The number the next file this process opens gets: the lowest one free.
int NextDescriptor() {
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(descriptor);
    return descriptor;
}

// One more than the highest number of a file this process has open.
int DescriptorsInUse() {
    int highest = 0;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System))
        highest = std::max(highest, name.toInt());
    return highest + 1;
}

// The real encoder, as the program runs it.
QString RealEncoder() {
    return QStringLiteral(REEL_MENCODER_PATH);
}

const QStringList AviStreams = {QStringLiteral("video:h264"), QStringLiteral("audio:pcm_s16le")};

// Real MP4 files of the given names in the folder, in that order; empty when one could not be
// made.
QStringList MakeSources(const QTemporaryDir& root, const QList<const char*>& names) {
    QStringList sources;
    for (const char* name : names) {
        sources.append(root.filePath(QLatin1String(name) + QStringLiteral(".mp4")));
        if (!MakeMp4(sources.last()))
            return {};
    }
    return sources;
}

// How an entry ended, in one line.
QString Told(const FileEnd& end) {
    switch (end.kind) {
    case FileEnd::Kind::Converted:
        return QStringLiteral("converted ") + end.source;
    case FileEnd::Kind::Failed:
        return QStringLiteral("failed ") + end.source + QStringLiteral(": ") + end.reason;
    case FileEnd::Kind::Repeated:
        return QStringLiteral("repeated ") + end.source;
    case FileEnd::Kind::Skipped:
        return QStringLiteral("skipped ") + end.source;
    }
    return {};
}

// Lowers the limit on open files for as long as it lives: no file opens with a number from
// files on.
class OpenFileLimit {
public:
    explicit OpenFileLimit(int files) {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = rlim_t(files);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { lift(); }
    void lift() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

private:
    rlimit m_before{};
};
} // namespace

class TestParallelConversion : public QObject {
    Q_OBJECT
private slots:
    void jobsStayWithinTheOpenFileLimit_data() {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("freeDescriptors");
        QTest::addColumn<int>("allowed");
        QTest::newRow("plenty") << 4 << 100000 << 4;
        QTest::newRow("lowered") << 600 << 1000 << 484;
        QTest::newRow("hardly any left") << 8 << 10 << 1;
        QTest::newRow("none left") << 8 << 0 << 1;
    }
    void jobsStayWithinTheOpenFileLimit() {
        QFETCH(int, jobs);
        QFETCH(int, freeDescriptors);
        QFETCH(int, allowed);
        QCOMPARE(JobsWithinDescriptors(jobs, freeDescriptors), allowed);
    }

    // More encoders asked for than the open files allow: a start that finds none left waits
    // for a running encoder to end, and no file fails for it.
    void startsShortOfFilesWaitForARunningOne() {
        QTemporaryDir root;
        const QString encoder = root.filePath(QStringLiteral("mencoder"));
        StandInEncoder standIn(
            encoder, root.filePath(QStringLiteral("calls.log")),
            QStringLiteral("printf 'Pos: 0.1s 1f (50%%)\\r'\nwrite_whole_avi\n"));
        QStringList sources;
        for (int i = 0; i < 12; ++i) {
            sources.append(root.filePath(QStringLiteral("clip%1.mp4").arg(i)));
            QFile file(sources.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString out = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));

        QStringList ends;
        {
            ParallelConversion conversion({.sources = sources,
                                           .outputFolder = out,
                                           .encoder = encoder,
                                           .jobServer = QStringLiteral(REEL_JOB_SERVER_PATH),
                                           .jobs = 50,
                                           .watchProgress = true});
            conversion.fileEnded = [&ends](const FileEnd& end) {
                ends.append(end.kind == FileEnd::Kind::Converted ? QStringLiteral("converted")
                                                                 : end.reason);
            };
            const OpenFileLimit limit(DescriptorsInUse() + 8);
            conversion.run();
        }
        QCOMPARE(ends, QStringList(sources.size(), QStringLiteral("converted")));
        QCOMPARE(standIn.calls().size(), sources.size());
    }

    // Files start in list order, never more at once than asked, and each ends converted with its
    // output whole under its own name.
    void severalJobsConvertEveryFile() {
        QTemporaryDir root;
        const QStringList sources = MakeSources(root, {"a", "b", "c", "d", "e"});
        QVERIFY(!sources.isEmpty());
        const QString out = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        ParallelConversion conversion({.sources = sources,
                                       .outputFolder = out,
                                       .encoder = RealEncoder(),
                                       .jobServer = QStringLiteral(REEL_JOB_SERVER_PATH),
                                       .jobs = 2});
        QStringList started;
        std::size_t mostAtOnce = 0;
        conversion.progressChanged = [&] {
            const std::vector<RunningFile> running = conversion.running();
            mostAtOnce = std::max(mostAtOnce, running.size());
            for (const RunningFile& file : running)
                if (!started.contains(file.source))
                    started.append(file.source);
        };
        QStringList ends;
        conversion.fileEnded = [&](const FileEnd& end) { ends.append(Told(end)); };

        conversion.run();

        QCOMPARE(started, sources);
        QCOMPARE(mostAtOnce, std::size_t(2));
        QStringList expected;
        for (const QString& source : sources)
            expected.append(QStringLiteral("converted ") + source);
        ends.sort();
        QCOMPARE(ends, expected);
        QCOMPARE(conversion.doneCount(), 5);
        QCOMPARE(conversion.notStartedCount(), 0);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"}));
        for (const QString& avi : QDir(out).entryList(QDir::Files))
            QCOMPARE(ProbeStreams(out + QLatin1Char('/') + avi), AviStreams);
    }

    // A file the encoder cannot read is told as failed, leaves nothing behind, and holds up no
    // other file.
    void failingFileIsToldAndTheRestGoOn() {
        QTemporaryDir root;
        const QStringList sources = MakeSources(root, {"a", "notes", "b"});
        QVERIFY(!sources.isEmpty());
        QFile notes(sources[1]);
        QVERIFY(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        notes.write("This is a shopping list, not a video.\n");
        notes.close();
        const QString out = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        ParallelConversion conversion({.sources = sources,
                                       .outputFolder = out,
                                       .encoder = RealEncoder(),
                                       .jobServer = QStringLiteral(REEL_JOB_SERVER_PATH),
                                       .jobs = 2});
        QStringList ends;
        conversion.fileEnded = [&](const FileEnd& end) { ends.append(Told(end)); };

        conversion.run();

        ends.sort();
        QCOMPARE(ends, QStringList({QStringLiteral("converted ") + sources[0],
                                    QStringLiteral("converted ") + sources[2],
                                    QStringLiteral("failed ") + sources[1] +
                                        QStringLiteral(": the encoder failed with exit code 1")}));
        QCOMPARE(conversion.doneCount(), 3);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"a.avi", "b.avi"}));
    }

    // Once asked to stop, no further file starts and the running ones finish their files. The
    // request comes from the engine's own reports: when every job has started, or when the first
    // file ends, as a window or a terminal would make it.
    void stopRequestLetsTheRunningFilesFinish_data() {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("atFirstEnd"); // else once every job has started
        QTest::addColumn<int>("converted");
        QTest::newRow("two jobs, stopped once both run") << 2 << false << 2;
        QTest::newRow("two jobs, stopped as the first ends") << 2 << true << 2;
        QTest::newRow("one job, stopped as it ends") << 1 << true << 1;
    }
    void stopRequestLetsTheRunningFilesFinish() {
        QFETCH(int, jobs);
        QFETCH(bool, atFirstEnd);
        QFETCH(int, converted);
        QTemporaryDir root;
        const QStringList sources = MakeSources(root, {"a", "b", "c", "d"});
        QVERIFY(!sources.isEmpty());
        const QString out = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        ParallelConversion conversion({.sources = sources,
                                       .outputFolder = out,
                                       .encoder = RealEncoder(),
                                       .jobServer = QStringLiteral(REEL_JOB_SERVER_PATH),
                                       .jobs = jobs});
        conversion.progressChanged = [&] {
            if (!atFirstEnd && int(conversion.running().size()) == jobs)
                conversion.stopStarting();
        };
        QStringList ends;
        conversion.fileEnded = [&](const FileEnd& end) {
            ends.append(Told(end));
            if (atFirstEnd)
                conversion.stopStarting();
        };

        conversion.run();

        QVERIFY(conversion.stopping());
        QStringList expected;
        for (const QString& source : sources.mid(0, converted))
            expected.append(QStringLiteral("converted ") + source);
        ends.sort();
        QCOMPARE(ends, expected);
        QCOMPARE(conversion.doneCount(), converted);
        QCOMPARE(conversion.notStartedCount(), int(sources.size()) - converted);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), converted);
    }

    // Other jobs give their open files back as they end: a check short of one waits for it.
    void checkWaitsForAnOpenFile() {
        QTemporaryDir root;
        const QString source = root.filePath(QStringLiteral("clip.mp4"));
        const QString output = root.filePath(QStringLiteral("clip.avi"));
        QVERIFY(MakeMp4(source));
        QVERIFY(EncodeWithRealEncoder(source, output));
        int readError = -1;
        int pauses = 0;
        WrittenFile written = WrittenFile::Missing;
        {
            OpenFileLimit limit(NextDescriptor());
            written = CheckWritten(output, readError, [&](std::chrono::milliseconds) {
                ++pauses;
                limit.lift();
            });
        }
        QVERIFY(written == WrittenFile::Whole);
        QCOMPARE(readError, 0);
        QCOMPARE(pauses, 1);
    }

    void outputThatCannotBeOpenedIsToldSo() {
        QTemporaryDir root;
        const QString output = root.filePath(QStringLiteral("clip.avi"));
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        // What the job finds, and how that is told.
        const auto told = [&output](WrittenFile written, int readError) {
            JobReport report;
            report.encoder = {RunOutcome::Kind::Exited, 0};
            report.written = written;
            report.readError = readError;
            return JobFailureReason(report, output + QStringLiteral(".x.part"), output);
        };
        int readError = 0;
        WrittenFile written = WrittenFile::Whole;
        std::chrono::milliseconds paused{0};
        {
            const OpenFileLimit limit(NextDescriptor());
            written = CheckWritten(output, readError,
                                   [&paused](std::chrono::milliseconds pause) { paused += pause; });
        }
        // Only a shortage that outlasts two minutes of waiting is told.
        QVERIFY(paused >= std::chrono::minutes(2));
        QCOMPARE(told(written, readError),
                 QStringLiteral("the output %1 could not be read to check it: Too many "
                                "open files")
                     .arg(output));
        written = CheckWritten(output, readError);
        QCOMPARE(told(written, readError),
                 QStringLiteral("the output %1 is incomplete (is the disk full?)").arg(output));
    }
};

QTEST_GUILESS_MAIN(TestParallelConversion)
#include "test_parallel_conversion.moc"
