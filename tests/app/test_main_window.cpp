/*
 * Checks the main window, Form1, as built by the TestWindow fixture. It covers where each control
 * sits in twips and what it says, the fixed white window, the Tab order, the caption progress bar,
 * the pointer given to every control, and what Close and Start Converting do. The conversion tests
 * use WindowWithOneFile, whose HeldEncoder runs a callback while the first file converts, so the
 * window's state can be read and acted on mid-batch. ShortTitleOf is checked here too, as it gives
 * the caption of the window's messages.
 */
#include "app/caption_progress_bar.h"
#include "app/titles.h"
#include "app/twips.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "platform/system/app_error.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/held_encoder.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// A window whose list holds one source, saving into a folder, with a stand-in encoder that
// holds the file until the test has done what it means to do while it converts.
struct WindowWithOneFile : TestWindow {
    // Members are built in declaration order, held first, so the encoder is in the program folder
    // before anything runs it; out and source lie in folders under the fixture's work area.
    WindowWithOneFile()
        : held(programFolder() + QStringLiteral("/mencoder"),
               workFolder(QStringLiteral("signals"))),
          out(workFolder(QStringLiteral("out"))),
          source(workFolder(QStringLiteral("videos")) + QStringLiteral("/a.mp4")) {
        // Writes an empty file, so the source exists on disk before it is added to the list.
        QFile(source).open(QIODevice::WriteOnly);
        form->fileList().add(source);
        // Option1 together with Text1 sends the output into out, where the tests look for a.avi.
        Find<QRadioButton>(*form, "Option1")->setChecked(true);
        Find<QLineEdit>(*form, "Text1")->setText(out);
    }

    HeldEncoder held;
    QString out;
    QString source;
};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void shortTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // Each case drops words from the end. The product title loses one word, the long title
        // several until it fits, and a trailing space counts as an empty last word, which leaves
        // Reelwright.
        QTest::newRow("product") << "Reelwright Converter Software"
                                 << "Reelwright Converter";
        QTest::newRow("two words") << "Reelwright Converter"
                                   << "Reelwright";
        QTest::newRow("long title cut until it fits")
            << "An Unusually Long Product Title For Converting Video Files Quickly"
            << "An Unusually Long Product Title For";
        QTest::newRow("trailing space") << "Reelwright "
                                        << "Reelwright";
    }
    void shortTitle() {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(ShortTitleOf(title), expected);
    }

    // A title with no space has no word to drop, so ShortTitleOf throws AppError.
    void shortTitleNeedsASpace() { QVERIFY_THROWS_EXCEPTION(AppError, ShortTitleOf("Reelwright")); }

    void controlsArePlacedInTwips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("caption");
        // Rectangles are x, y, width and height in twips; geometry() is in the parent's
        // coordinates, so the small offsets of Option1, Frame3, Option2, Text1 and PushButton4 are
        // read inside their frames.
        QTest::newRow("ListView1") << "ListView1" << QRect(120, 120, 7800, 2535) << "";
        QTest::newRow("PushButton1")
            << "PushButton1" << QRect(120, 2750, 3840, 405) << "Add MP4 File(s)";
        QTest::newRow("PushButton3")
            << "PushButton3" << QRect(4080, 2750, 3840, 405) << "Add All MP4 File(s) In Folder";
        QTest::newRow("PushButton8")
            << "PushButton8" << QRect(120, 3260, 3840, 405) << "Clear List";
        QTest::newRow("PushButton9")
            << "PushButton9" << QRect(4080, 3260, 3840, 405) << "Load Sample/Example Files";
        QTest::newRow("Frame1") << "Frame1" << QRect(120, 3710, 7800, 1815) << "Save Option";
        QTest::newRow("Option1") << "Option1" << QRect(240, 300, 3615, 255)
                                 << "Save results to this folder:";
        QTest::newRow("Frame3") << "Frame3" << QRect(480, 510, 6840, 810) << "";
        QTest::newRow("Text1") << "Text1" << QRect(240, 300, 5670, 345) << "";
        QTest::newRow("PushButton4") << "PushButton4" << QRect(6000, 300, 600, 345) << "...";
        QTest::newRow("Option2") << "Option2" << QRect(240, 1410, 3615, 255)
                                 << "Save results in folder of original file";
        QTest::newRow("PushButton2")
            << "PushButton2" << QRect(120, 5640, 7800, 405) << "Start Converting";
        QTest::newRow("ProgressBar1")
            << "ProgressBar1" << QRect(120, 6160, 7800, 405) << "Progress Bar";
    }
    void controlsArePlacedInTwips() {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, caption);
        TestWindow window;
        // Controls are looked up by object name, so renaming a control breaks its row.
        auto* control = window.form->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(),
                 TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // Only the caption of the matching kind is checked; ListView1 and Text1 match none, so
        // their empty caption is never compared.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        if (auto* frame = qobject_cast<QGroupBox*>(control))
            QCOMPARE(frame->title(), caption);
        if (auto* bar = qobject_cast<CaptionProgressBar*>(control))
            QCOMPARE(bar->text(), caption);
    }

    void windowIsFixedWhiteAndMinimisable() {
        TestWindow window;
        Form1& form = *window.form;
        // Both values fit 15 twips to a pixel, rounded to nearest: 2750/15 is 183.33, giving 183,
        // and 6160/15 is 410.67, giving 411.
        QCOMPARE(TwipsToPixels(2750), 183);
        QCOMPARE(TwipsToPixels(6160), 411);
        QCOMPARE(form.size(), QSize(536, 446));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(form.font().family(), QString("Arial"));
        QVERIFY(form.font().bold());
        QCOMPARE(form.font().pointSizeF(), 9.0);
        // Start Converting alone has a larger bold font than the window's 9 point font.
        QCOMPARE(Find<QPushButton>(form, "PushButton2")->font().pointSizeF(), 11.25);
        QVERIFY(Find<QPushButton>(form, "PushButton2")->font().bold());
        QVERIFY(Find<QRadioButton>(form, "Option1")->isChecked());
        QVERIFY(!Find<QRadioButton>(form, "Option2")->isChecked());
        QVERIFY(Find<QLineEdit>(form, "Text1")->text().isEmpty());
        QVERIFY(!form.isConverting());
        const FileListView* list = Find<FileListView>(form, "ListView1");
        QVERIFY(list->toolTip().startsWith("Drag and drop files here. Double-click"));
        QVERIFY(!list->header()->isHidden());
        QVERIFY(list->uniformRowHeights());
        QVERIFY(!list->rootIsDecorated());
    }

    // Tab visits the controls as the eye reads the window, row by row and left to right, and
    // Shift+Tab the other way. The two options are one stop, as Qt makes a group of them, where
    // the arrow keys choose; the folder box and its button only while they can be used.
    void tabGoesAsTheWindowReads_data() {
        QTest::addColumn<bool>("toFolder");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("saving to a folder")
            << true
            << QStringList{"ListView1", "PushButton1", "PushButton3", "PushButton8", "PushButton9",
                           "Option1",   "Text1",       "PushButton4", "PushButton2"};
        QTest::newRow("saving beside the sources")
            << false << QStringList{"ListView1",   "PushButton1", "PushButton3", "PushButton8",
                                    "PushButton9", "Option1",     "PushButton2"};
    }
    void tabGoesAsTheWindowReads() {
        QFETCH(bool, toFolder);
        QFETCH(QStringList, expected);
        TestWindow window;
        Form1& form = *window.form;
        // The save option is chosen before showing, since Text1 and PushButton4 join the order
        // only while saving to a folder.
        Find<QRadioButton>(form, toFolder ? "Option1" : "Option2")->setChecked(true);
        form.show();
        form.activateWindow();
        // Keys reach the focus widget only once the window is active, so the test waits for that
        // before setting focus.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Find<FileListView>(form, "ListView1")->setFocus(Qt::OtherFocusReason);

        QStringList forwards{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forwards.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(forwards, expected);
        // One more Tab from the last control must wrap around to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected.first());
        QStringList backwards;
        // Starting on the first control, n Backtabs land on the last, then on each earlier one,
        // and end on the first again; prepending them rebuilds the forward order.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            backwards.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(backwards, expected);

        // The order is the window's reading order: each control lies below the one before, or
        // on the same row to its right.
        for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
            const auto* before = form.findChild<QWidget*>(expected[i]);
            const auto* after = form.findChild<QWidget*>(expected[i + 1]);
            const QRect first(before->mapTo(&form, QPoint(0, 0)), before->size());
            const QRect second(after->mapTo(&form, QPoint(0, 0)), after->size());
            // Two controls share a row when their vertical extents overlap; rectangles are mapped
            // into form coordinates because some controls sit inside frames. PushButton1 and
            // PushButton3 both start at 2750 twips, so PushButton3 must begin to the right of
            // PushButton1's right edge.
            const bool sameRow = second.top() < first.bottom() && first.top() < second.bottom();
            QVERIFY2(sameRow ? second.left() > first.right() : second.top() > first.top(),
                     qPrintable(expected[i + 1]));
        }
    }

    void progressBarReadsBackWhatWasWritten() {
        CaptionProgressBar bar;
        // A new bar starts at position 0 with the caption Progress Bar.
        QCOMPARE(bar.position(), 0);
        QCOMPARE(bar.caption(), QString("Progress Bar"));
        // position keeps whatever was written, in range or not, while value is held to 0..100: 110
        // shows 100, and -5 shows 0.
        bar.setPosition(110);
        QCOMPARE(bar.position(), 110);
        QCOMPARE(bar.value(), 100);
        bar.setPosition(-5);
        QCOMPARE(bar.position(), -5);
        QCOMPARE(bar.value(), 0);
        // The caption is what the bar draws as its text.
        bar.setCaption("Processing: 100% clip.mp4");
        QCOMPARE(bar.text(), QString("Processing: 100% clip.mp4"));
    }

    void closingEndsAtOnceAndWritesNothing() {
        TestWindow window;
        window.form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
        // Whether the settings file existed is recorded first, so the check shows that closing
        // neither creates nor removes it.
        const bool hadStore = QFileInfo::exists(window.settingsPath());
        window.form->close();
        QVERIFY(window.processEnded);
        QVERIFY(window.prompts.shown.isEmpty());
        QCOMPARE(QFileInfo::exists(window.settingsPath()), hadStore);
    }

    // Start Converting runs the batch on the window's own controls: the save option and folder
    // box, the busy pointer, the bar, and a message titled with the short title.
    void startConvertingWorksThroughTheControls() {
        WindowWithOneFile window;
        Form1& form = *window.form;
        // Sets the short title, so the Done message below is captioned Reelwright Converter rather
        // than the full product name.
        form.SetShortTitle();
        const CaptionProgressBar* bar = Find<CaptionProgressBar>(form, "ProgressBar1");
        QString caption;
        int position = -1;
        Form1::Pointer pointer = Form1::Pointer::Default;
        // Runs while the encoder holds the first file, recording the caption, position and pointer
        // mid-batch; after the batch, each must be back to its rest state.
        window.held.whileFirstFileWaits([&] {
            caption = bar->caption();
            position = bar->position();
            pointer = form.mousePointer();
        });

        // The assertions follow with no waiting, so the batch must have ended by the time click
        // returns.
        Find<QPushButton>(form, "PushButton2")->click();

        QVERIFY(window.held.ran());
        QCOMPARE(caption, QStringLiteral("Processing: a.mp4"));
        // With one file in the list, the bar reads 100 while that file is still converting.
        QCOMPARE(position, 100);
        QCOMPARE(pointer, Form1::Pointer::Busy);
        // The file written at out/a.avi must carry the source path as UTF-8, which ties the output
        // to its source.
        QCOMPARE(TraceIn(window.out + QStringLiteral("/a.avi")), window.source.toUtf8());
        QCOMPARE(window.prompts.messageTexts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(window.prompts.shown.first().caption, QStringLiteral("Reelwright Converter"));
        QCOMPARE(window.prompts.shown.first().icon, Prompts::Icon::None);
        QCOMPARE(bar->caption(), QStringLiteral("Progress Bar"));
        QCOMPARE(form.mousePointer(), Form1::Pointer::Default);
        QVERIFY(!form.isConverting());
    }

    // Closing the window asks nothing and leaves the running encoder to finish its file.
    void closingDuringABatchLeavesTheEncoderRunning() {
        WindowWithOneFile window;
        window.form->show();
        // close is called from inside the held file's callback, so the window closes in the middle
        // of the batch.
        window.held.whileFirstFileWaits([&] { window.form->close(); });

        // Called directly rather than through a click, and it returns only after the held encoder
        // has run.
        window.form->PushButton2_Click();

        QVERIFY(window.held.ran());
        // The process has ended, yet a.avi still appears with its source's trace, so the encoder
        // was left to finish.
        QVERIFY(window.processEnded);
        QCOMPARE(TraceIn(window.out + QStringLiteral("/a.avi")), window.source.toUtf8());
    }

    void pointerStateCoversEveryControl() {
        TestWindow window;
        Form1& form = *window.form;
        // Busy gives every control the wait cursor, the list's viewport included, since a view
        // shows its cursor over its viewport.
        form.setMousePointer(Form1::Pointer::Busy);
        QCOMPARE(form.mousePointer(), Form1::Pointer::Busy);
        QCOMPARE(Find<QLineEdit>(form, "Text1")->cursor().shape(), Qt::WaitCursor);
        QCOMPARE(Find<FileListView>(form, "ListView1")->viewport()->cursor().shape(),
                 Qt::WaitCursor);
        // Default returns each control to its own shape: an I-beam for the text box and an arrow
        // for a button.
        form.setMousePointer(Form1::Pointer::Default);
        QCOMPARE(Find<QLineEdit>(form, "Text1")->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(Find<QPushButton>(form, "PushButton1")->cursor().shape(), Qt::ArrowCursor);
        // Custom with no icon set leaves the arrow; setting the icon afterwards reaches every
        // control at once.
        form.setMousePointer(Form1::Pointer::Custom);
        QCOMPARE(Find<QPushButton>(form, "PushButton1")->cursor().shape(), Qt::ArrowCursor);
        form.setCustomMouseIcon(QCursor(Qt::PointingHandCursor));
        QCOMPARE(Find<QPushButton>(form, "PushButton1")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(Find<QLineEdit>(form, "Text1")->cursor().shape(), Qt::PointingHandCursor);
    }
};

// QTEST_MAIN creates a full application, because these tests show windows and give them focus.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
