/*
 * Tests ApplySkin and the pointer the window shows as the mouse moves over it. ApplySkin reads the
 * style sheet at SkinFilePath in the program folder. Without a regular file there, the five
 * surfaces from RecolouredSurfaces stay white and no sheet is set. A valid sheet paints them with
 * the window's button face and becomes the form's style sheet. An unparsable one throws AppError
 * naming the file and keeps the recolouring. The hover tests set a starting pointer, move the
 * mouse onto a surface chosen through SurfaceAt, and compare the pointer afterwards; a busy
 * pointer must outlast every move.
 */
#include "app/appearance.h"
#include "app/caption_progress_bar.h"
#include "filelist/file_list_view.h"
#include "platform/system/app_error.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/program_assets.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// The widgets that ApplySkin repaints with the button face. The text box, the buttons and the list
// are left out because skinRecoloursAndStylesTheWindow checks that they keep their own colours.
QList<QWidget*> RecolouredSurfaces(Form1& form) {
    return {&form, Find<QGroupBox>(form, "Frame1"), Find<QGroupBox>(form, "Frame3"),
            Find<QRadioButton>(form, "Option1"), Find<QRadioButton>(form, "Option2")};
}

// The surface a hover row moves over, and a point on it that no child covers.
QPair<QWidget*, QPoint> SurfaceAt(Form1& form, const QString& name) {
    // The form is hit at (3, 3), near its top-left corner.
    if (name == QStringLiteral("Form1"))
        return {&form, QPoint(3, 3)};
    // Pairs a widget with the centre of its own rect, in its own coordinates, which is what
    // QTest::mouseMove takes.
    const auto centreOf = [](QWidget* surface) {
        return QPair<QWidget*, QPoint>(surface, surface->rect().center());
    };
    if (name == QStringLiteral("Frame1")) {
        QGroupBox* frame = Find<QGroupBox>(form, "Frame1");
        // Six pixels in from the bottom-right corner: a 200×100 frame is hit at (194, 94).
        return {frame, QPoint(frame->width() - 6, frame->height() - 6)};
    }
    if (name == QStringLiteral("Frame3"))
        return {Find<QGroupBox>(form, "Frame3"), QPoint(4, 4)};
    // The entries and the header are separate widgets of the list, so each gets its own hover row.
    if (name == QStringLiteral("list entries"))
        return centreOf(Find<FileListView>(form, "ListView1")->viewport());
    if (name == QStringLiteral("list header"))
        return centreOf(Find<FileListView>(form, "ListView1")->header());
    if (name == QStringLiteral("greyed-out PushButton4")) {
        // Clicking Option2 greys PushButton4 out, so the point returned lies over a disabled
        // button.
        Find<QRadioButton>(form, "Option2")->click();
        return centreOf(Find<QPushButton>(form, "PushButton4"));
    }
    // Buttons, Text1 and ProgressBar1 are looked up by name. A name matching nothing gives a null
    // widget, which hoverRules rejects with QVERIFY(widget).
    return centreOf(form.findChild<QWidget*>(name));
}
} // namespace

class TestAppearance : public QObject {
    Q_OBJECT
private slots:
    void withoutSkinTheWindowStaysWhite_data();
    void withoutSkinTheWindowStaysWhite();
    void skinRecoloursAndStylesTheWindow();
    void unparsableSkinFailsAndKeepsTheRecolouring_data();
    void unparsableSkinFailsAndKeepsTheRecolouring();
    void shippedSkinChangesWhatIsDrawn();
    void hoverRules_data();
    void hoverRules();
    void hoverWalkKeepsHandOverProgressBar();
};

void TestAppearance::withoutSkinTheWindowStaysWhite_data() {
    QTest::addColumn<QString>("skinPath");
    QTest::newRow("no skin file") << QString();
    // skinPath is a tag, not a path. Empty puts nothing at the skin path, "folder" puts a
    // directory there and "dangling link" puts a symlink to a file that does not exist.
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
    QTest::newRow("a link to nothing") << QStringLiteral("dangling link");
}

void TestAppearance::withoutSkinTheWindowStaysWhite() {
    QFETCH(QString, skinPath);
    TestWindow window;
    const QString skin = SkinFilePath(window.programFolder());
    // The x subfolder is made in every row, so the rows differ only in what stands at the skin
    // path itself.
    QDir().mkpath(window.programFolder() + QStringLiteral("/x"));
    if (skinPath == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(skin));
    else if (skinPath == QStringLiteral("dangling link"))
        QVERIFY(QFile::link(window.programFolder() + QStringLiteral("/gone.cjs"), skin));

    // ApplySkin must return normally here: a directory or a dangling link counts as no skin,
    // unlike an unparsable file, which throws.
    ApplySkin(*window.form);
    for (QWidget* surface : RecolouredSurfaces(*window.form))
        QCOMPARE(surface->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(window.form->styleSheet().isEmpty());
}

void TestAppearance::skinRecoloursAndStylesTheWindow() {
    TestWindow window;
    Form1& form = *window.form;
    const QByteArray sheet = "QLineEdit { border: 2px solid #123456; }";
    WriteFile(SkinFilePath(window.programFolder()), sheet);
    // The face colour is read before ApplySkin runs. It must differ from white, or the comparison
    // below would also pass on untouched surfaces.
    const QColor buttonFace = form.palette().color(QPalette::Button);
    QVERIFY(buttonFace != QColor(Qt::white));
    // Palettes are snapshotted here so the colours can be compared after the skin is applied.
    const QPalette textBefore = Find<QLineEdit>(form, "Text1")->palette();
    const QPalette buttonBefore = Find<QPushButton>(form, "PushButton1")->palette();

    ApplySkin(form);
    for (QWidget* surface : RecolouredSurfaces(form)) {
        QCOMPARE(surface->palette().color(QPalette::Window), buttonFace);
        // A widget fills its background with its Window colour only when autoFillBackground is on,
        // so without it the new colour would not be painted.
        QVERIFY(surface->autoFillBackground());
    }
    // The text box, the buttons and the list keep their own colours.
    QCOMPARE(Find<QLineEdit>(form, "Text1")->palette().color(QPalette::Base),
             textBefore.color(QPalette::Base));
    QCOMPARE(Find<QPushButton>(form, "PushButton1")->palette().color(QPalette::Button),
             buttonBefore.color(QPalette::Button));
    // The sheet is applied exactly as written, read as UTF-8.
    QCOMPARE(form.styleSheet(), QString::fromUtf8(sheet));
}

void TestAppearance::unparsableSkinFailsAndKeepsTheRecolouring_data() {
    QTest::addColumn<QByteArray>("sheet");
    // Both sheets are malformed, so the style sheet parser cannot accept them.
    QTest::newRow("stray braces and brackets") << QByteArray("QPushButton { color: red; {{{ ]]]");
    QTest::newRow("one closing brace too many") << QByteArray("QPushButton { color: red; } }");
}

void TestAppearance::unparsableSkinFailsAndKeepsTheRecolouring() {
    QFETCH(QByteArray, sheet);
    TestWindow window;
    Form1& form = *window.form;
    WriteFile(SkinFilePath(window.programFolder()), sheet);
    const QColor buttonFace = form.palette().color(QPalette::Button);

    // The flag makes the test fail when ApplySkin returns instead of throwing. The message must
    // name the skin file in native separators.
    bool failed = false;
    try {
        ApplySkin(form);
    } catch (const AppError& error) {
        failed = true;
        QVERIFY(error.description().contains(
            QDir::toNativeSeparators(SkinFilePath(window.programFolder()))));
    }
    QVERIFY(failed);
    // The recolouring still stands after the throw, but the rejected sheet is not set.
    for (QWidget* surface : RecolouredSurfaces(form))
        QCOMPARE(surface->palette().color(QPalette::Window), buttonFace);
    QVERIFY(form.styleSheet().isEmpty());
}

void TestAppearance::shippedSkinChangesWhatIsDrawn() {
    // Both windows go through ApplySkin, so the copied skin file is their only difference.
    TestWindow plain;
    TestWindow skinned;
    CopyProgramAsset(skinned.programFolder(), QStringLiteral("x/o.cjs"));
    ApplySkin(*plain.form);
    ApplySkin(*skinned.form);
    // Left of the caption, in the middle of the start button.
    const auto sample = [](Form1& form) {
        // Shown before the grab so the button has its final size and style when grab() renders it.
        form.show();
        const QImage image = Find<QPushButton>(form, "PushButton2")->grab().toImage();
        // x = 12 lies left of the caption. A 30-pixel-high button is sampled at (12, 15).
        return image.pixelColor(12, image.height() / 2);
    };
    const QColor plainColour = sample(*plain.form);
    const QColor skinnedColour = sample(*skinned.form);
    // On failure the message names the skinned colour.
    QVERIFY2(plainColour != skinnedColour, qPrintable(skinnedColour.name()));
    QCOMPARE(skinnedColour, QColor(QStringLiteral("#f59e0b")));
}

void TestAppearance::hoverRules_data() {
    // Each row gives a starting pointer, the surface name passed to SurfaceAt and the pointer
    // expected after the move.
    QTest::addColumn<Form1::Pointer>("before");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<Form1::Pointer>("after");

    constexpr auto Default = Form1::Pointer::Default;
    constexpr auto Busy = Form1::Pointer::Busy;
    // The hand is the form's Custom pointer.
    constexpr auto Hand = Form1::Pointer::Custom;
    // Six buttons with two rows each: the default pointer turns into the hand, and a busy pointer
    // stays busy.
    for (const char* button : {"PushButton1", "PushButton2", "PushButton3", "PushButton4",
                               "PushButton8", "PushButton9"}) {
        QTest::addRow("hand over %s", button) << Default << QString::fromLatin1(button) << Hand;
        QTest::addRow("busy stays over %s", button) << Busy << QString::fromLatin1(button) << Busy;
    }
    // Eight other surfaces: the hand turns back into the default pointer, and busy stays busy.
    for (const char* surface : {"Form1", "Frame1", "Frame3", "Option1", "Option2", "Text1",
                                "list entries", "list header"}) {
        QTest::addRow("default over %s", surface)
            << Hand << QString::fromLatin1(surface) << Default;
        QTest::addRow("busy stays over %s", surface)
            << Busy << QString::fromLatin1(surface) << Busy;
    }
    // "..." greyed out with its folder group, when results go beside the originals.
    QTest::newRow("arrow over a greyed-out button")
        << Hand << QStringLiteral("greyed-out PushButton4") << Default;
    QTest::newRow("busy stays over a greyed-out button")
        << Busy << QStringLiteral("greyed-out PushButton4") << Busy;
    // The progress bar sets nothing: whichever pointer stands before the move stands after it.
    QTest::newRow("progress bar keeps the hand") << Hand << QStringLiteral("ProgressBar1") << Hand;
    QTest::newRow("progress bar keeps the default")
        << Default << QStringLiteral("ProgressBar1") << Default;
}

void TestAppearance::hoverRules() {
    QFETCH(Form1::Pointer, before);
    QFETCH(QString, surface);
    TestWindow window;
    Form1& form = *window.form;
    // The window is shown and exposed before any move, so the moves reach widgets that are on
    // screen.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.setMousePointer(before);

    // For the greyed-out rows, SurfaceAt clicks Option2 first, after the starting pointer is set.
    const auto [widget, point] = SurfaceAt(form, surface);
    QVERIFY(widget);
    QTest::mouseMove(widget, point);
    // QTEST compares against the row's "after" column without a QFETCH.
    QTEST(form.mousePointer(), "after");
}

void TestAppearance::hoverWalkKeepsHandOverProgressBar() {
    TestWindow window;
    Form1& form = *window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto* const button = Find<QPushButton>(form, "PushButton2");
    auto* const bar = Find<CaptionProgressBar>(form, "ProgressBar1");
    auto* const box = Find<QLineEdit>(form, "Text1");
    QTest::mouseMove(button, button->rect().center());
    QCOMPARE(form.mousePointer(), Form1::Pointer::Custom);
    // Moving from a button onto the bar keeps the hand the button set.
    QTest::mouseMove(bar, bar->rect().center());
    QCOMPARE(form.mousePointer(), Form1::Pointer::Custom);
    // Pressing on the bar and dragging over it still sets nothing.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(bar, QPoint(40, 6));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(40, 6));
    QCOMPARE(form.mousePointer(), Form1::Pointer::Custom);
    QTest::mouseMove(box, box->rect().center());
    QCOMPARE(form.mousePointer(), Form1::Pointer::Default);

    // A busy command's hourglass survives a walk over every surface.
    form.setMousePointer(Form1::Pointer::Busy);
    // findChildren searches recursively, so every visible descendant gets a move to its centre;
    // hidden widgets are skipped.
    for (QWidget* surface : form.findChildren<QWidget*>()) {
        if (surface->isVisible())
            QTest::mouseMove(surface, surface->rect().center());
    }
    QCOMPARE(form.mousePointer(), Form1::Pointer::Busy);
    // The busy state must reach the widgets' real cursor, Qt::WaitCursor on a button, not only the
    // form's stored pointer.
    QCOMPARE(Find<QPushButton>(form, "PushButton1")->cursor().shape(), Qt::WaitCursor);
}

QTEST_MAIN(TestAppearance)
#include "test_appearance.moc"
