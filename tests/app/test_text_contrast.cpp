#include "app/caption_progress_bar.h"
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

struct TextOnWindow {
    QString name;
    QWidget* owner;
    QRect area;
};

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
    QFETCH(QPalette, palette);
    QFETCH(bool, skinned);
    QApplication::setPalette(palette);
    TestWindow window;
    Form1& form = *window.form;
    if (skinned)
        CopyProgramAsset(window.programFolder(), QStringLiteral("x/o.cjs"));
    form.Form_Load();
    form.fileList().addMany({QStringLiteral("/home/user/Videos/Holiday at the sea.mp4"),
                             QStringLiteral("/home/user/Videos/Birthday.mp4")});
    Find<QLineEdit>(form, "Text1")->setText(QStringLiteral("/home/user/Converted/"));
    Find<CaptionProgressBar>(form, "ProgressBar1")->setPosition(50);
    form.show();

    for (const TextOnWindow& text : TextsOf(form)) {
        const double contrast = DrawnTextContrast(text.owner, text.area);
        qInfo("%s: %.2f:1", qPrintable(text.name), contrast);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QStringLiteral("%1: %2:1").arg(text.name).arg(contrast, 0, 'f', 2)));
    }
}

QTEST_MAIN(TestTextContrast)
#include "test_text_contrast.moc"
