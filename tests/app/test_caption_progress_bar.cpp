/*
 * Tests CaptionProgressBar. Its position reads back exactly as written, while the drawn value is
 * kept within 0 to 100. After a position or caption change, the next paint must bring the screen
 * up to date. OnScreen grabs the window's pixels from the screen, and Rendered has the widget
 * paint afresh; equal images mean the screen shows the current state.
 */
#include "app/caption_progress_bar.h"
#include "platform/system/event_pump.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {
// What the screen shows of widget: the window's last paint, not a fresh rendering.
QImage OnScreen(QWidget& widget) {
    QScreen* const screen = widget.window()->windowHandle()->screen();
    // The bar's top-left corner in window coordinates, which grabWindow needs.
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return screen
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Rendered(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestCaptionProgressBar : public QObject {
    Q_OBJECT
private slots:
    void positionReadsBackAsWritten_data();
    void positionReadsBackAsWritten();
    void newPositionReachesTheScreenWithTheNextPaint();
};

void TestCaptionProgressBar::positionReadsBackAsWritten_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("drawn");
    // Out-of-range positions read back as given but draw clamped: 140 draws 100, and -5 draws 0.
    QTest::newRow("inside") << 37 << 37;
    QTest::newRow("past the end") << 140 << 100;
    QTest::newRow("before the start") << -5 << 0;
}

void TestCaptionProgressBar::positionReadsBackAsWritten() {
    QFETCH(int, position);
    QFETCH(int, drawn);
    CaptionProgressBar bar;
    // Starting at 50 makes each row's write a change of value.
    bar.setPosition(50);
    bar.setPosition(position);
    QCOMPARE(bar.position(), position);
    QCOMPARE(bar.value(), drawn);
}

// The bar's new value is not painted on the spot but with the window's next paint: that paint
// must come, whether the caption changes with it or not.
void TestCaptionProgressBar::newPositionReachesTheScreenWithTheNextPaint() {
    QWidget window;
    auto* const bar = new CaptionProgressBar(&window);
    bar->setGeometry(10, 10, 300, 24);
    window.resize(320, 44);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the first paint finish before taking the reference image.
    PumpEvents();
    const QImage before = OnScreen(*bar);
    QCOMPARE(before, Rendered(*bar));

    // 100 and 0 are the two ends of the range. The caption changes after each position, so both
    // kinds of change get a paint.
    for (const int position : {60, 100, 0}) {
        bar->setPosition(position);
        PumpEvents();
        QCOMPARE(OnScreen(*bar), Rendered(*bar));
        bar->setCaption(QStringLiteral("Processing: clip%1.mp4").arg(position));
        PumpEvents();
        QCOMPARE(OnScreen(*bar), Rendered(*bar));
    }
    // The bar ends at 0 with a new caption, so the screen must differ from where it began.
    QVERIFY(OnScreen(*bar) != before);
}

QTEST_MAIN(TestCaptionProgressBar)
#include "test_caption_progress_bar.moc"
