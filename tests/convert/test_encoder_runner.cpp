#include "app/caption_progress_bar.h"
#include "convert/encoder_runner.h"
#include "support/shell_script.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <csignal>

namespace {
// One run of program with nothing to show its wait on.
RunOutcome RunWithoutProgress(const QString& program) {
    RunRequest request;
    request.program = program;
    return RunAndWait(request);
}

struct Seen {
    QString caption;
    int position;
};
} // namespace

class TestEncoderRunner : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data() {
        QTest::addColumn<QByteArray>("body"); // empty: no program at all
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("detail");
        QTest::addColumn<int>("result");
        QTest::newRow("missing program")
            << QByteArray() << int(RunOutcome::Kind::NotStarted) << ENOENT << ENOENT - 2147221504;
        QTest::newRow("success") << QByteArray("exit 0") << int(RunOutcome::Kind::Exited) << 0 << 0;
        QTest::newRow("failure code")
            << QByteArray("exit 4") << int(RunOutcome::Kind::Exited) << 4 << 4;
        QTest::newRow("killed") << QByteArray("kill -KILL $$") << int(RunOutcome::Kind::Signalled)
                                << SIGKILL << 128 + SIGKILL;
    }
    void outcomes() {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(int, detail);
        QFETCH(int, result);
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("program"));
        if (!body.isEmpty())
            WriteShellScript(program, body);
        const RunOutcome outcome = RunWithoutProgress(program);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.detail, detail);
        QCOMPARE(outcome.result, result);
    }

    // The encoder is left to finish its file whatever ends the window: a Ctrl+C or a hang-up
    // at the terminal the window was started from reaches the window's group, not the encoder.
    void encoderRunsInAProcessGroupOfItsOwn() {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("program"));
        WriteShellScript(program, "[ \"$(cut -d' ' -f5 /proc/$$/stat)\" = \"$$\" ] || exit 7");
        const RunOutcome outcome = RunWithoutProgress(program);
        QCOMPARE(int(outcome.kind), int(RunOutcome::Kind::Exited));
        QCOMPARE(outcome.detail, 0);
    }

    // A start that fails leaves the bar as the caller set it.
    void startFailureLeavesTheBarAlone() {
        QTemporaryDir folder;
        CaptionProgressBar bar;
        bar.setCaption(QStringLiteral("Processing: clip.mp4"));
        bar.setPosition(66);
        RunAndWait({.program = folder.filePath(QStringLiteral("missing")),
                    .arguments = {},
                    .progress = &bar,
                    .baseText = QStringLiteral("base"),
                    .startPosition = 50,
                    .itemCount = 2});
        QCOMPARE(bar.caption(), QStringLiteral("Processing: clip.mp4"));
        QCOMPARE(bar.position(), 66);
    }

    void shortWaitOnlyRestoresTheCaption_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("closing");
        QTest::newRow("base text") << "Processing: clip.mp4"
                                   << "Processing: clip.mp4";
        QTest::newRow("empty base text") << ""
                                         << "Progress Bar";
    }
    void shortWaitOnlyRestoresTheCaption() {
        QFETCH(QString, base);
        QFETCH(QString, closing);
        QTemporaryDir folder;
        CaptionProgressBar bar;
        bar.setCaption(QStringLiteral("something else"));
        bar.setPosition(7);
        const RunOutcome outcome = RunAndWait(
            {.program = WriteShellScript(folder.filePath(QStringLiteral("program")), "sleep 0.3"),
             .arguments = {},
             .progress = &bar,
             .baseText = base,
             .startPosition = 50,
             .itemCount = 2});
        QCOMPARE(int(outcome.kind), int(RunOutcome::Kind::Exited));
        QCOMPARE(bar.caption(), closing);
        QCOMPARE(bar.position(), 7);
    }

    // Past the fiftieth poll the caption counts the polls and the bar is set to the start
    // position; window events are handled all through the wait. Polls ten times as often as
    // the batch does, so the fiftieth comes after half a second.
    void longWaitShowsOnTheBar() {
        QTemporaryDir folder;
        CaptionProgressBar bar;
        bar.setPosition(7);
        QList<Seen> seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            seen.append({bar.caption(), bar.position()});
        });
        watch.start(2);
        const RunOutcome outcome = RunAndWait(
            {.program = WriteShellScript(folder.filePath(QStringLiteral("program")), "sleep 0.65"),
             .arguments = {},
             .progress = &bar,
             .baseText = QStringLiteral("Processing: clip.mp4"),
             .startPosition = 50,
             .itemCount = 4,
             .pollInterval = std::chrono::milliseconds(10)});
        watch.stop();
        QCOMPARE(int(outcome.kind), int(RunOutcome::Kind::Exited));

        // Well over a hundred samples: the timer kept firing while the runner waited.
        QVERIFY2(seen.size() > 100, qPrintable(QString::number(seen.size())));
        const auto captionSeen = [&](const QString& caption) {
            return std::any_of(seen.cbegin(), seen.cend(),
                               [&](const Seen& s) { return s.caption == caption; });
        };
        QVERIFY(captionSeen(QStringLiteral("Processing: clip.mp4, Please wait.. 0")));
        QVERIFY(captionSeen(QStringLiteral("Processing: clip.mp4, Please wait.. 1")));
        // Before the wait caption the bar is untouched; with it comes the start position.
        for (const Seen& s : seen) {
            if (s.caption.contains(QStringLiteral("Please wait")))
                QCOMPARE(s.position, 50);
            else
                QCOMPARE(s.position, 7);
        }
        QCOMPARE(bar.caption(), QStringLiteral("Processing: clip.mp4"));
        QCOMPARE(bar.position(), 50);
    }
};

QTEST_MAIN(TestEncoderRunner)
#include "test_encoder_runner.moc"
