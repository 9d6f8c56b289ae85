#include "app/caption_progress_bar.h"
#include "convert/batch/progress_sink.h"
#include "convert/batch/wait_display.h"
#include "platform/system/app_error.h"

#include <QtTest>

namespace {
// A bar that records every write made to it, in order.
struct RecordedWrites : ProgressSink {
    QStringList writes;
    QString text;
    int value = 0;

    QString caption() const override { return text; }
    void setCaption(const QString& caption) override {
        text = caption;
        writes.append(QStringLiteral("caption ") + caption);
    }
    int position() const override { return value; }
    void setPosition(int position) override {
        value = position;
        writes.append(QStringLiteral("position %1").arg(position));
    }
};
} // namespace

// The wait is told of each poll by whoever watches the encoder; here the test is that watcher.
class TestWaitDisplay : public QObject {
    Q_OBJECT
private slots:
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
        CaptionProgressBar bar;
        bar.setCaption(base);
        bar.setPosition(7);
        WaitDisplay wait(bar, 2);
        for (int poll = 1; poll < 50; ++poll)
            wait.poll();
        QCOMPARE(bar.caption(), base);
        wait.end();
        QCOMPARE(bar.caption(), closing);
        QCOMPARE(bar.position(), 7);
    }

    // From the fiftieth poll the caption counts the polls and the bar is set to the start
    // position, then creeps every 150 polls; at the end the base text returns.
    void longWaitShowsOnTheBar() {
        RecordedWrites bar;
        bar.text = QStringLiteral("Processing: clip.mp4");
        bar.value = 50;
        WaitDisplay wait(bar, 4);
        for (int poll = 1; poll <= 201; ++poll)
            wait.poll();
        wait.end();

        QCOMPARE(bar.writes.mid(0, 3),
                 QStringList({QStringLiteral("caption Processing: clip.mp4, Please wait.. 0"),
                              QStringLiteral("position 50"),
                              QStringLiteral("caption Processing: clip.mp4, Please wait.. 1")}));
        QCOMPARE(bar.writes.mid(bar.writes.size() - 4),
                 QStringList({QStringLiteral("caption Processing: clip.mp4, Please wait.. 150"),
                              QStringLiteral("position 52"),
                              QStringLiteral("caption Processing: clip.mp4, Please wait.. 151"),
                              QStringLiteral("caption Processing: clip.mp4")}));
        // One caption a poll from the fiftieth, two positions, and the closing caption.
        QCOMPARE(bar.writes.size(), 152 + 2 + 1);
    }

    // A batch whose entries are all gone has no share to creep by: the wait tells so at its
    // first position, and can still end.
    void noItemsFailsAtTheFirstPosition() {
        RecordedWrites bar;
        bar.text = QStringLiteral("Processing: clip.mp4");
        WaitDisplay wait(bar, 0);
        for (int poll = 1; poll < 50; ++poll)
            wait.poll();
        QVERIFY_THROWS_EXCEPTION(AppError, wait.poll());
        wait.end();
        QCOMPARE(bar.caption(), QStringLiteral("Processing: clip.mp4"));
    }
};

QTEST_MAIN(TestWaitDisplay)
#include "test_wait_display.moc"
