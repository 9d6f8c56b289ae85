#include "app/caption_progress_bar.h"
#include "app/readable_selection.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/contrast.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/program_assets.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <memory>

namespace {
// Fusion with the dark palette such setups use: light text on dark grey.
QPalette DarkPalette() {
    QPalette dark;
    const QColor grey(53, 53, 53);
    dark.setColor(QPalette::Window, grey);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, grey);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, grey);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return dark;
}

// A text's contrast as drawn: the part of `owner` inside `area` is drawn once as it is and once
// with the text shrunk to a pixel; where the two differ, one shows text and the other what lies
// under it. The text's own colour is where that difference is greatest.
double DrawnTextContrast(QWidget* owner, const QRect& area) {
    const QImage asIs = owner->grab().toImage();
    const QFont font = owner->font();
    const bool ownFont = owner->testAttribute(Qt::WA_SetFont);
    QFont tiny = font;
    tiny.setPixelSize(1);
    owner->setFont(tiny);
    const QImage shrunk = owner->grab().toImage();
    // An empty font hands the choice back to the parent.
    owner->setFont(ownFont ? font : QFont());

    // Text in the colour of what lies under it changes nothing: 1:1.
    double greatest = 1;
    // A header shrinks with its font: only what both drawings cover is compared.
    const QRect inside = area.intersected(asIs.rect()).intersected(shrunk.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (asIs.pixel(x, y) != shrunk.pixel(x, y))
                greatest = std::max(greatest,
                                    ContrastRatio(asIs.pixelColor(x, y), shrunk.pixelColor(x, y)));
    return greatest;
}

// The contrast of the first entry's name, selected, with the least contrasting part of the
// selection under it, which styles draw in bands: the list is drawn once as it is and once with
// the entry's name taken away; the name's colour is where the two differ most, and it is set
// against every pixel of the selection without it.
double SelectedEntryContrast(FileListView* list, FileListModel& entries) {
    const QRect row = list->visualRect(entries.index(0, 0)).translated(list->viewport()->pos());
    const QImage withName = list->grab().toImage();
    const QString name = entries.text(1);
    entries.setText(1, QString());
    const QImage without = list->grab().toImage();
    entries.setText(1, name);

    QColor nameColour;
    double strongest = 1;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const double contrast =
                ContrastRatio(withName.pixelColor(x, y), without.pixelColor(x, y));
            if (contrast > strongest) {
                strongest = contrast;
                nameColour = withName.pixelColor(x, y);
            }
        }
    double weakest = strongest;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            weakest = std::min(weakest, ContrastRatio(nameColour, without.pixelColor(x, y)));
    return weakest;
}

struct TextOnWindow {
    QString name;
    QWidget* owner;
    QRect area;
};

// A window made and loaded under the palette and skin of the running row: the palette is set
// before the window is made, as a desktop's is.
std::unique_ptr<TestWindow> LoadedUnderRow() {
    QFETCH(QPalette, palette);
    QFETCH(bool, skinned);
    QApplication::setPalette(palette);
    auto window = std::make_unique<TestWindow>();
    if (skinned)
        CopyProgramAsset(window->programFolder(), QStringLiteral("x/o.cjs"));
    window->form->Form_Load();
    return window;
}

// Every text the window shows, each where it is drawn.
QList<TextOnWindow> TextsOf(Form1& form) {
    QList<TextOnWindow> texts = {
        {QStringLiteral("file names"), Find<FileListView>(form, "ListView1"),
         Find<FileListView>(form, "ListView1")->viewport()->geometry()},
        {QStringLiteral("list header"), Find<FileListView>(form, "ListView1")->header(),
         Find<FileListView>(form, "ListView1")->header()->rect()},
        {QStringLiteral("Save Option frame title"), Find<QGroupBox>(form, "Frame1"),
         QRect(0, 0, Find<QGroupBox>(form, "Frame1")->width(),
               Find<QRadioButton>(form, "Option1")->y())},
        {QStringLiteral("folder box"), Find<QLineEdit>(form, "Text1"),
         Find<QLineEdit>(form, "Text1")->rect()},
        {QStringLiteral("progress bar"), Find<CaptionProgressBar>(form, "ProgressBar1"),
         Find<CaptionProgressBar>(form, "ProgressBar1")->rect()}};
    for (QWidget* control : std::initializer_list<QWidget*>{Find<QRadioButton>(form, "Option1"),
                                                            Find<QRadioButton>(form, "Option2")})
        texts.append({control->objectName(), control, control->rect()});
    for (QPushButton* button : form.findChildren<QPushButton*>())
        texts.append({button->objectName(), button, button->rect()});
    return texts;
}
} // namespace

class TestTextContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void contrastRatioMeasures_data();
    void contrastRatioMeasures();
    void everyTextIsReadable_data();
    void everyTextIsReadable();
    void focusRingStandsOut_data();
    void focusRingStandsOut();
    void selectionColoursAreMadeReadable_data();
    void selectionColoursAreMadeReadable();

private:
    QPalette m_startPalette;
};

void TestTextContrast::initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_startPalette = QApplication::palette();
}

void TestTextContrast::cleanup() {
    QApplication::setPalette(m_startPalette);
}

void TestTextContrast::contrastRatioMeasures_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same colour") << QColor(0x1f7f96) << QColor(0x1f7f96) << 1.0;
    // Just under the line text must reach.
    QTest::newRow("mid grey on white") << QColor(0x777777) << QColor(Qt::white) << 4.48;
}

void TestTextContrast::contrastRatioMeasures() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(first, second))));
}

void TestTextContrast::everyTextIsReadable_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("skinned");
    const QPalette light = QApplication::style()->standardPalette();
    QTest::newRow("light palette, shipped skin") << light << true;
    QTest::newRow("dark palette, shipped skin") << DarkPalette() << true;
    QTest::newRow("light palette, no skin") << light << false;
    QTest::newRow("dark palette, no skin") << DarkPalette() << false;
}

void TestTextContrast::everyTextIsReadable() {
    const std::unique_ptr<TestWindow> window = LoadedUnderRow();
    Form1& form = *window->form;
    form.fileList().addMany({QStringLiteral("/home/user/Videos/Holiday at the sea.mp4"),
                             QStringLiteral("/home/user/Videos/Birthday.mp4")});
    Find<QLineEdit>(form, "Text1")->setText(QStringLiteral("/home/user/Converted/"));
    Find<CaptionProgressBar>(form, "ProgressBar1")->setPosition(50);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QList<QPair<QString, double>> measured;
    for (const TextOnWindow& text : TextsOf(form))
        measured.append({text.name, DrawnTextContrast(text.owner, text.area)});

    // Selected, as the user sees it while working in the list: with the list's focus.
    auto* list = Find<FileListView>(form, "ListView1");
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(form.fileList().index(0, 0));
    measured.append(
        {QStringLiteral("selected file name"), SelectedEntryContrast(list, form.fileList())});
    auto* folderBox = Find<QLineEdit>(form, "Text1");
    folderBox->setFocus(Qt::TabFocusReason);
    folderBox->selectAll();
    measured.append(
        {QStringLiteral("selected folder text"), DrawnTextContrast(folderBox, folderBox->rect())});
    // Each button under the pointer.
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        QTest::mouseMove(button);
        QVERIFY(button->underMouse());
        measured.append({button->objectName() + QStringLiteral(" under the pointer"),
                         DrawnTextContrast(button, button->rect())});
    }

    for (const auto& [name, contrast] : measured) {
        qInfo("%s: %.2f:1", qPrintable(name), contrast);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(contrast, 0, 'f', 2)));
    }
}

void TestTextContrast::focusRingStandsOut_data() {
    everyTextIsReadable_data();
}

// Along the middle of each side of a focused button, from outside in: the button's outermost
// pixel stands out at least 3:1 from what surrounds the button; within the few pixels of the
// edge lies a line that stands out as much from the button's face inside it; and the edge looks
// that different from the same pixels without the focus.
void TestTextContrast::focusRingStandsOut() {
    const std::unique_ptr<TestWindow> window = LoadedUnderRow();
    Form1& form = *window->form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Outside the button, and how deep into it the edge is looked at: the text starts further in.
    const int margin = 3;
    const int edgeDepth = 8;
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        const QRect around = button->geometry().adjusted(-margin, -margin, margin, margin);
        Find<FileListView>(form, "ListView1")->setFocus(Qt::TabFocusReason);
        const QImage unfocused = button->parentWidget()->grab(around).toImage();
        button->setFocus(Qt::TabFocusReason);
        const QImage focused = button->parentWidget()->grab(around).toImage();

        const QPoint middle = QRect(QPoint(0, 0), around.size()).center();
        // Each side's scan: where it starts outside the button, and its step inwards.
        const QList<QPair<QPoint, QPoint>> sides = {{{0, middle.y()}, {1, 0}},
                                                    {{around.width() - 1, middle.y()}, {-1, 0}},
                                                    {{middle.x(), 0}, {0, 1}},
                                                    {{middle.x(), around.height() - 1}, {0, -1}}};
        for (const auto& [start, step] : sides) {
            const QString where = QStringLiteral("%1 at (%2, %3)")
                                      .arg(button->objectName())
                                      .arg(start.x())
                                      .arg(start.y());
            const auto colour = [&focused](QPoint at) { return focused.pixelColor(at); };
            const QPoint edge = start + step * margin;
            QVERIFY2(ContrastRatio(colour(edge), colour(start)) >= 3, qPrintable(where));
            bool lineInside = false;
            double change = 1;
            for (QPoint at = edge; at != edge + step * edgeDepth; at += step) {
                change = std::max(change, ContrastRatio(colour(at), unfocused.pixelColor(at)));
                // A line against a face that goes on evenly, as a fill or a gentle gradient.
                if (ContrastRatio(colour(at), colour(at + step)) >= 3 &&
                    ContrastRatio(colour(at + step), colour(at + step * 2)) < 1.1)
                    lineInside = true;
            }
            QVERIFY2(lineInside, qPrintable(where));
            QVERIFY2(change >= 3, qPrintable(where));
        }
    }
}

void TestTextContrast::selectionColoursAreMadeReadable_data() {
    QTest::addColumn<QColor>("selection");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("readableText");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Fusion's blue with white")
        << QColor(0x308cc6) << QColor(Qt::white) << QColor(Qt::white) << false;
    QTest::newRow("a dark palette's blue with black")
        << QColor(42, 130, 218) << QColor(Qt::black) << QColor(Qt::black) << false;
    QTest::newRow("yellow with white")
        << QColor(0xffd700) << QColor(Qt::white) << QColor(Qt::white) << false;
    QTest::newRow("blue with mid grey")
        << QColor(0x308cc6) << QColor(0x808080) << QColor(Qt::black) << false;
    QTest::newRow("navy with white, already readable")
        << QColor(0x1e3a5f) << QColor(Qt::white) << QColor(Qt::white) << true;
}

void TestTextContrast::selectionColoursAreMadeReadable() {
    QFETCH(QColor, selection);
    QFETCH(QColor, text);
    QFETCH(QColor, readableText);
    QFETCH(bool, kept);
    QPalette palette;
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, text);
    const QPalette readable = WithReadableSelection(palette);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor newSelection = readable.color(group, QPalette::Highlight);
        QCOMPARE(readable.color(group, QPalette::HighlightedText), readableText);
        QVERIFY(ContrastRatio(newSelection, readableText) >= 7);
        QCOMPARE(newSelection == selection, kept);
        // Still a shade of the same colour.
        if (selection.hsvSaturation() > 0)
            QVERIFY(qAbs(newSelection.hsvHue() - selection.hsvHue()) <= 3);
    }
}

QTEST_MAIN(TestTextContrast)
#include "test_text_contrast.moc"
