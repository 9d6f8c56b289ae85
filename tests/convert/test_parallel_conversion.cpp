/*
 * Tests four parts of the parallel conversion: reading the progress percent out of encoder output,
 * capping the job count by free file descriptors, a full conversion run under a lowered open-file
 * limit, and the reason given when an output file cannot be read. The helpers in the unnamed
 * namespace probe descriptor numbers through /dev/null and /proc/self/fd. OpenFileLimit lowers
 * RLIMIT_NOFILE for one scope, so a test can make later opens fail and then get the old limit
 * back.
 */
#include "convert/encoder_progress.h"
#include "convert/encoder_runner.h"
#include "convert/file_rules.h"
#include "convert/parallel_conversion.h"
#include "support/stand_in_encoder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// The number the next file this process opens gets: the lowest one free.
int NextDescriptor() {
    // open returns the lowest free number, so opening and closing at once finds that number
    // without keeping a file; O_CLOEXEC keeps even this brief descriptor out of any child process.
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(descriptor);
    return descriptor;
}

// One more than the highest number of a file this process has open.
int DescriptorsInUse() {
    int highest = 0;
    // This takes the highest number rather than a count because open descriptors can leave gaps.
    // Names that are not numbers give 0 from toInt and do not change the maximum.
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System))
        highest = std::max(highest, name.toInt());
    return highest + 1;
}

// Lowers the limit on open files for as long as it lives: no file opens with a number from
// files on.
class OpenFileLimit {
public:
    // Only the soft limit is lowered and the hard limit is left as it was, so the destructor is
    // allowed to raise the soft limit back.
    explicit OpenFileLimit(int files) {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = rlim_t(files);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    // Copying is deleted so that only one object restores the saved limit.
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

private:
    rlimit m_before{};
};
} // namespace

class TestParallelConversion : public QObject {
    Q_OBJECT
private slots:
    // Taken together, the rows expect the last complete "(N%)" mark, with N from 0 to 100 and
    // leading spaces allowed. A mark cut off at the end, a value over 100, letters or inner
    // spaces, or a missing opening bracket all fall back to an earlier mark or to none.
    void progressPercentIsTheLastMark_data() {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("percent"); // -1 for none
        QTest::newRow("nothing") << QByteArray() << -1;
        QTest::newRow("banner only") << QByteArray("MEncoder 1.5 (Debian)\n") << -1;
        QTest::newRow("one line")
            << QByteArray("Pos:   1.2s     30f (40%)  0.00fps Trem:   0min   0mb  A-V:0.008") << 40;
        QTest::newRow("last of several")
            << QByteArray("Pos:   0.1s      1f ( 9%)\rPos:   0.2s      2f (18%)\rPos:   0.3s      "
                          "3f (27%) 0.00fps\r")
            << 27;
        QTest::newRow("hundred") << QByteArray("Pos:   0.9s     10f (100%)\r") << 100;
        QTest::newRow("zero") << QByteArray("Pos:   0.0s      0f (0%)\r") << 0;
        QTest::newRow("cut before the end")
            << QByteArray("Pos:   0.1s      1f (12%)\rPos:   0.2s      2f (3") << 12;
        QTest::newRow("over a hundred") << QByteArray("(55%) then (1000%)") << 55;
        QTest::newRow("no opening bracket") << QByteArray("done 45%)") << -1;
        QTest::newRow("not digits") << QByteArray("(4a%)") << -1;
        QTest::newRow("padded") << QByteArray("Pos:   0.1s      1f (  7%)\r") << 7;
        QTest::newRow("space inside") << QByteArray("(4 5%)") << -1;
    }
    void progressPercentIsTheLastMark() {
        QFETCH(QByteArray, output);
        QFETCH(int, percent);
        // value_or(-1) turns an empty result into -1, so it can be compared with the column.
        QCOMPARE(ProgressPercentIn(output).value_or(-1), percent);
    }

    // The asked-for job count passes through when descriptors are plentiful and is cut when they
    // are few, as with 600 asked and 1000 free giving 484. Even with no descriptors free, one job
    // is still expected.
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
        // Each encoder call prints one progress mark for watchProgress to read. The %% reaches
        // printf unchanged, because the string is never passed through arg, and printf prints it
        // as one %.
        StandInEncoder standIn(
            encoder, root.filePath(QStringLiteral("calls.log")),
            QStringLiteral("printf 'Pos: 0.1s 1f (50%%)\\r'\nwrite_whole_avi\n"));
        QStringList sources;
        // Twelve empty sources are more than the eight spare descriptors can serve at once.
        for (int i = 0; i < 12; ++i) {
            sources.append(root.filePath(QStringLiteral("clip%1.mp4").arg(i)));
            QFile file(sources.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString out = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));

        QStringList ends;
        {
            // 50 jobs is far above both the source count and the descriptor room, so starts must
            // run short of files.
            ParallelConversion conversion({.sources = sources,
                                           .outputFolder = out,
                                           .encoder = encoder,
                                           .jobs = 50,
                                           .watchProgress = true});
            // A failure records its reason in place of "converted", so a mismatch shows up in the
            // comparison.
            conversion.fileEnded = [&ends](const FileEnd& end) {
                ends.append(end.kind == FileEnd::Kind::Converted ? QStringLiteral("converted")
                                                                 : end.reason);
            };
            // The limit is created after the conversion and destroyed before it, so it binds only
            // run(). It allows the descriptors open now plus eight.
            const OpenFileLimit limit(DescriptorsInUse() + 8);
            conversion.run();
        }
        QCOMPARE(ends, QStringList(sources.size(), QStringLiteral("converted")));
        // Each source reached the encoder exactly once.
        QCOMPARE(standIn.calls().size(), sources.size());
    }

    // "RIFF" alone leaves a four-byte file for EncoderFailureReason to judge.
    void outputThatCannotBeOpenedIsToldSo() {
        QTemporaryDir root;
        const QString output = root.filePath(QStringLiteral("clip.avi"));
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        QString reason;
        {
            // The limit equals the next free number, so no further file can open. Reading the
            // output then fails with EMFILE, whose text is "Too many open files".
            const OpenFileLimit limit(NextDescriptor());
            reason = EncoderFailureReason({RunOutcome::Kind::Exited, 0, 0}, output);
        }
        QCOMPARE(reason, QStringLiteral("the output %1 could not be read to check it: Too many "
                                        "open files")
                             .arg(output));
        // With the limit restored, the same file can be read and is reported as incomplete
        // instead.
        QCOMPARE(EncoderFailureReason({RunOutcome::Kind::Exited, 0, 0}, output),
                 QStringLiteral("the output %1 is incomplete (is the disk full?)").arg(output));
    }
};

// No QApplication is needed, since nothing here shows widgets.
QTEST_GUILESS_MAIN(TestParallelConversion)
#include "test_parallel_conversion.moc"
