#include "app/caption_progress_bar.h"
#include "convert/encoder_runner.h"
#include "convert/progress_sink.h"
#include "support/marker_files.h"
#include "support/shell_script.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <functional>

namespace {
// One run of program with nothing to show its wait on.
RunOutcome RunWithoutProgress(const QString& program) {
    RunRequest request;
    request.program = program;
    return RunAndWait(request);
}

// A bar that records every write made to it, in order.
struct RecordedWrites : ProgressSink {
    QStringList writes;
    QString text;
    int value = 0;
    // Called after each caption is written.
    std::function<void(const QString&)> captionWritten;

    QString caption() const override { return text; }
    void setCaption(const QString& caption) override {
        text = caption;
        writes.append(QStringLiteral("caption ") + caption);
        if (captionWritten)
            captionWritten(caption);
    }
    int position() const override { return value; }
    void setPosition(int position) override {
        value = position;
        writes.append(QStringLiteral("position %1").arg(position));
    }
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
    // the batch does. The program runs until the test lets it end, which it does from an event
    // posted when the second wait caption shows: only a wait that handles events ever ends well.
    void longWaitShowsOnTheBar() {
        QTemporaryDir folder;
        const QString release = folder.filePath(QStringLiteral("release"));
        RecordedWrites bar;
        bar.captionWritten = [&](const QString& caption) {
            if (caption == QStringLiteral("Processing: clip.mp4, Please wait.. 1"))
                QMetaObject::invokeMethod(
                    this, [&] { TouchFile(release); }, Qt::QueuedConnection);
        };
        // The limit only keeps a broken wait from hanging the test.
        const QString program =
            WriteShellScript(folder.filePath(QStringLiteral("program")),
                             QStringLiteral("i=0\n"
                                            "while [ ! -e '%1' ]; do\n"
                                            "  [ $i -lt 1200 ] || exit 9\n"
                                            "  sleep 0.05; i=$((i + 1)); done\n")
                                 .arg(release)
                                 .toUtf8());
        const RunOutcome outcome = RunAndWait({.program = program,
                                               .arguments = {},
                                               .progress = &bar,
                                               .baseText = QStringLiteral("Processing: clip.mp4"),
                                               .startPosition = 50,
                                               .itemCount = 4,
                                               .pollInterval = std::chrono::milliseconds(10)});
        QCOMPARE(int(outcome.kind), int(RunOutcome::Kind::Exited));
        QCOMPARE(outcome.detail, 0);

        // Nothing is written before the first wait caption; with it comes the start position,
        // then a caption for every poll, and at the end the base text again.
        QVERIFY2(bar.writes.size() >= 4, qPrintable(bar.writes.join(QLatin1Char('|'))));
        QCOMPARE(bar.writes.mid(0, 3),
                 QStringList({QStringLiteral("caption Processing: clip.mp4, Please wait.. 0"),
                              QStringLiteral("position 50"),
                              QStringLiteral("caption Processing: clip.mp4, Please wait.. 1")}));
        for (qsizetype i = 3; i + 1 < bar.writes.size(); ++i)
            QCOMPARE(bar.writes[i],
                     QStringLiteral("caption Processing: clip.mp4, Please wait.. %1").arg(i - 1));
        QCOMPARE(bar.writes.last(), QStringLiteral("caption Processing: clip.mp4"));
    }
};

QTEST_MAIN(TestEncoderRunner)
#include "test_encoder_runner.moc"
