/*
 * Runs Form1::Form_Load, the start of the main window, against a settings store, program folder
 * and desktop folder made for each test, then checks what the window shows and stores. The Start
 * fixture swaps the form's random draw, URL opening and desktop-folder lookup for recorders, so
 * the test decides the home-page visit. Failures during the start appear as Application Error
 * prompts naming a line of Form_Load, and reportedLines turns them into a list of numbers. Several
 * tests check that the steps after a failed one still run.
 */
#include "app/appearance.h"
#include "app/caption_progress_bar.h"
#include "app/desktop_services.h"
#include "app/home_page.h"
#include "app/twips.h"
#include "common/error_report.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "filelist/sample_files.h"
#include "platform/desktop/shell.h"
#include "platform/system/settings_store.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/program_assets.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <optional>

namespace {
// Marks a key missing from the store: store() writes nothing for it and stored() returns it for a
// missing key, so rows can tell a missing key from an empty value.
const QString Absent = QStringLiteral("<absent>");
// The location that error reports give for failures during the start; reportedLines reads the line
// number that follows it and "at line ".
const QString StartLocation = QStringLiteral("in Reelkit2021/08/31.Form1.Form_Load ");

// A main window ready to start: the home page never drawn unless a test says so, the browser
// and file manager recorded instead of opened, and a desktop folder of the test's own.
struct Start {
    TestWindow window;
    QString desktop;
    // The number every draw returns; 1 keeps the home page closed, as only a seven opens it.
    int draw = 1;
    // Counts the draws, so tests can check that one start draws exactly once.
    int draws = 0;
    QList<QUrl> opened;

    Start() {
        desktop = window.workFolder(QStringLiteral("Desktop"));
        prepare(*window.form);
    }
    // The recorders read the fixture's fields when called, so a test may change draw or desktop
    // after construction and before Form_Load. They capture this, so the Start must outlive every
    // form prepared with it.
    void prepare(Form1& form) {
        form.services().drawOneToHundred = [this] {
            ++draws;
            return draw;
        };
        form.services().openUrl = [this](const QUrl& url) { opened.append(url); };
        form.services().desktopFolder = [this] { return desktop; };
    }
    void store(SettingKey key, const QString& value) {
        // Absent leaves the key missing instead of writing the marker text.
        if (value != Absent)
            window.settings->write(key, value);
    }
    QString stored(SettingKey key) const {
        return window.settings->contains(key) ? window.settings->read(key) : Absent;
    }
    Form1& form() { return *window.form; }
    // The lines of the error reports shown, in order.
    QList<int> reportedLines() const {
        QList<int> lines;
        for (const ScriptedPrompts::Shown& shown : window.prompts.shown) {
            if (shown.caption != QStringLiteral("Application Error"))
                continue;
            const qsizetype at = shown.text.indexOf(StartLocation + QStringLiteral("at line "));
            lines.append(at < 0 ? -1 : shown.text.mid(at + StartLocation.size() + 8, 3).toInt());
        }
        return lines;
    }
    QStringList recordedSamples() const {
        // Splitting an empty string would give one empty entry, so an empty record becomes an
        // empty list.
        const QString list = QString::fromUtf8(DecodeSampleList(
            window.settings->read(SettingKey::Snapshot).toLatin1(), SampleListKey));
        return list.isEmpty() ? QStringList() : list.split(QLatin1Char('|'));
    }
};
} // namespace

// Each private slot is one test; a slot ending in _data fills the rows of the slot with the same
// name.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstStartOnAnEmptyStore();
    void restoresStoredOptions_data();
    void restoresStoredOptions();
    void restoresStoredFolderText_data();
    void restoresStoredFolderText();
    void withoutDesktopFolder_data();
    void withoutDesktopFolder();
    void desktopFolderOrHome_data();
    void desktopFolderOrHome();
    void homePageOnlyOnASeven_data();
    void homePageOnlyOnASeven();
    void drawOfConsecutiveStartsIsSpread();
    void withSkinCursorAndSamples();
    void unreadableCursorIsReportedAndStartGoesOn();
    void unparsableSkinIsReportedAndStartGoesOn();
    void emptySampleRecordIsRetriedAtEveryStart();
    void unwritableStoreReportsBothRecordings();
};

void TestStartup::firstStartOnAnEmptyStore() {
    Start start;
    Form1& form = start.form();
    form.Form_Load();

    QVERIFY(start.window.prompts.shown.isEmpty());
    QCOMPARE(form.windowTitle(), QStringLiteral("Reelwright Converter Software"));
    QCOMPARE(form.shortTitle(), QStringLiteral("Reelwright Converter"));
    QVERIFY(!form.windowIcon().isNull());
    // The window names the desktop entry the package installs, which desktops draw its icon
    // from.
    QCOMPARE(QGuiApplication::desktopFileName(),
             QStringLiteral("com.brindleco.ReelwrightConverter"));
    QVERIFY(QFile::exists(QStringLiteral(REEL_SOURCE_DIR "/assets/") +
                          QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));
    QCOMPARE(form.fileList().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("MP4 File(s)"));
    // The first column's width is given in twips and converted to pixels.
    QCOMPARE(Find<FileListView>(form, "ListView1")->header()->sectionSize(0), TwipsToPixels(7000));

    // The desktop folder is shown and stored with a trailing slash added.
    const QString desktopFolder = start.desktop + QLatin1Char('/');
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), desktopFolder);
    QCOMPARE(start.stored(SettingKey::Text1), desktopFolder);
    QVERIFY(Find<QRadioButton>(form, "Option1")->isChecked());
    QVERIFY(!Find<QRadioButton>(form, "Option2")->isChecked());
    QVERIFY(Find<QGroupBox>(form, "Frame3")->isEnabled());
    // The options are only read at the start, so their missing keys stay missing.
    QCOMPARE(start.stored(SettingKey::Option1), Absent);
    QCOMPARE(start.stored(SettingKey::Option2), Absent);
    // No samples folder: an empty record, so that the next start looks again.
    QCOMPARE(start.stored(SettingKey::Snapshot), QString());
    QCOMPARE(start.draws, 1);
    QVERIFY(start.opened.isEmpty());
    // No skin: the plain white window.
    QVERIFY(form.styleSheet().isEmpty());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
}

// Each row gives two stored option values (Absent for none), the checked states, whether Frame3 is
// usable, the reported lines and what is stored afterwards. Frame3 is usable exactly in the rows
// where Option1 ends checked.
void TestStartup::restoresStoredOptions_data() {
    QTest::addColumn<QString>("option1");
    QTest::addColumn<QString>("option2");
    QTest::addColumn<bool>("selected1");
    QTest::addColumn<bool>("selected2");
    QTest::addColumn<bool>("folderUsable");
    QTest::addColumn<QList<int>>("reported");
    QTest::addColumn<QString>("stored1");
    QTest::addColumn<QString>("stored2");

    const QString t = QStringLiteral("True");
    const QString f = QStringLiteral("False");
    // Two False values leave neither button checked, not even Option1 as the default.
    QTest::newRow("both False") << f << f << false << false << false << QList<int>() << f << f;
    QTest::newRow("Option2 selected") << f << t << false << true << false << QList<int>() << f << t;
    // Selecting Option2 clears Option1 and its click stores both states afresh.
    QTest::newRow("both True") << t << t << false << true << false << QList<int>() << f << t;
    // 0 and 1 read as False and True, and the click stores them back as words.
    QTest::newRow("numbers") << QStringLiteral("0") << QStringLiteral("1") << false << true << false
                             << QList<int>() << f << t;
    QTest::newRow("Option1 stored, Option2 absent")
        << t << Absent << true << false << true << QList<int>() << t << Absent;
    QTest::newRow("Option1 not Boolean")
        << QStringLiteral("maybe") << Absent << true << false << true << QList<int>({138})
        << QStringLiteral("maybe") << Absent;
    QTest::newRow("Option2 not Boolean after Option1 cleared")
        << f << QStringLiteral("perhaps") << false << false << false << QList<int>({140}) << f
        << QStringLiteral("perhaps");
}

void TestStartup::restoresStoredOptions() {
    QFETCH(QString, option1);
    QFETCH(QString, option2);
    Start start;
    start.store(SettingKey::Option1, option1);
    start.store(SettingKey::Option2, option2);
    start.form().Form_Load();

    QTEST(Find<QRadioButton>(start.form(), "Option1")->isChecked(), "selected1");
    QTEST(Find<QRadioButton>(start.form(), "Option2")->isChecked(), "selected2");
    QTEST(Find<QGroupBox>(start.form(), "Frame3")->isEnabled(), "folderUsable");
    QTEST(start.reportedLines(), "reported");
    QTEST(start.stored(SettingKey::Option1), "stored1");
    QTEST(start.stored(SettingKey::Option2), "stored2");
}

void TestStartup::restoresStoredFolderText_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("a folder") << QStringLiteral("/media/Out Put/");
    // Cleared by hand last time: the desktop is only the default for a folder never stored.
    QTest::newRow("empty") << QString();
}

// The stored folder is shown and kept as it is, with no slash added and no prompt.
void TestStartup::restoresStoredFolderText() {
    QFETCH(QString, folder);
    Start start;
    start.store(SettingKey::Text1, folder);
    start.form().Form_Load();
    QCOMPARE(Find<QLineEdit>(start.form(), "Text1")->text(), folder);
    QCOMPARE(start.stored(SettingKey::Text1), folder);
    QVERIFY(start.window.prompts.shown.isEmpty());
}

void TestStartup::withoutDesktopFolder_data() {
    QTest::addColumn<QString>("storedFolder");
    QTest::addColumn<QString>("shownFolder");
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("folder stored")
        << QStringLiteral("/srv/out/") << QStringLiteral("/srv/out/") << QList<int>();
    QTest::newRow("nothing stored") << Absent << QString() << QList<int>({136});
}

void TestStartup::withoutDesktopFolder() {
    QFETCH(QString, storedFolder);
    Start start;
    // The desktop service now returns an empty path.
    start.desktop.clear();
    start.store(SettingKey::Text1, storedFolder);
    start.form().Form_Load();

    QTEST(Find<QLineEdit>(start.form(), "Text1")->text(), "shownFolder");
    QTEST(start.reportedLines(), "reported");
    QCOMPARE(start.stored(SettingKey::Text1), storedFolder);
    // The steps after the failed one still run.
    QVERIFY(Find<QRadioButton>(start.form(), "Option1")->isChecked());
    QVERIFY(Find<QGroupBox>(start.form(), "Frame3")->isEnabled());
}

void TestStartup::desktopFolderOrHome_data() {
    QTest::addColumn<QString>("desktopEntry");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("desktop folder there")
        << QStringLiteral("Desktop/") << QStringLiteral("Desktop");
    QTest::newRow("no desktop folder") << QString() << QString();
    QTest::newRow("a file named like it") << QStringLiteral("Desktop") << QString();
}

// The real lookup, in a home folder of the test's own.
void TestStartup::desktopFolderOrHome() {
    QFETCH(QString, desktopEntry);
    QFETCH(QString, suggested);
    // HOME and XDG_CONFIG_HOME point into a temporary folder, so the lookup sees only what the row
    // creates.
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // A trailing slash makes the entry a folder. Otherwise a file of that name is written, which
    // must not count as the desktop.
    if (desktopEntry.endsWith(QLatin1Char('/')))
        QVERIFY(QDir(home.path()).mkpath(desktopEntry));
    else if (!desktopEntry.isEmpty())
        WriteFile(home.filePath(desktopEntry), "not a folder");

    const QString found = DesktopFolderLocation();
    // The environment is put back before the comparison, because a failing QCOMPARE returns from
    // the function at once.
    qputenv("HOME", savedHome);
    // A null saved value means the variable was not set, so it is removed rather than set to
    // empty.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
    // Without a Desktop folder, the home folder itself is expected.
    QCOMPARE(found, suggested.isEmpty() ? home.path() : home.filePath(suggested));
}

void TestStartup::homePageOnlyOnASeven_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<bool>("visits");
    // Seven, its neighbours and both ends of the range; only seven opens the page.
    for (int draw : {1, 6, 7, 8, 100})
        QTest::addRow("draw %d", draw) << draw << (draw == 7);
}

void TestStartup::homePageOnlyOnASeven() {
    QFETCH(int, draw);
    QFETCH(bool, visits);
    Start start;
    start.draw = draw;
    start.form().Form_Load();
    // Exactly one draw per start, whatever its value.
    QCOMPARE(start.draws, 1);
    QCOMPARE(start.opened.size(), visits ? 1 : 0);
    if (visits)
        QCOMPARE(start.opened.first(), QUrl(QStringLiteral("https://www.brindleco.com/")));
}

// Starts follow each other by seconds, so the draws of nearby seeds must not follow the seed:
// over a thousand starts in a row every number can come up, the seven about ten times.
void TestStartup::drawOfConsecutiveStartsIsSpread() {
    // Index 0 stays unused, so counts[n] counts draw n.
    QList<int> counts(101, 0);
    for (unsigned seed = 40'000'000; seed < 40'001'000; ++seed) {
        const int n = DrawOneToHundredFromSeed(seed);
        QVERIFY2(n >= 1 && n <= 100, qPrintable(QString::number(n)));
        ++counts[n];
    }
    // A thousand draws over a hundred numbers give about 10 sevens; 3 to 25 are accepted.
    QVERIFY2(counts[7] >= 3 && counts[7] <= 25, qPrintable(QString::number(counts[7])));
    // Fewer than 10 of the 100 numbers may fail to come up.
    QVERIFY(std::count(counts.cbegin() + 1, counts.cend(), 0) < 10);
}

void TestStartup::withSkinCursorAndSamples() {
    Start start;
    // The skin, the hand cursor and every sample video are copied into the program folder.
    const QString program = start.window.programFolder();
    CopyProgramAsset(program, QStringLiteral("x/o.cjs"));
    CopyProgramAsset(program, QStringLiteral("HAND-M.CUR"));
    for (const QString& name :
         QDir(ProgramAssetPath(QStringLiteral("Samples"))).entryList(QDir::Files))
        CopyProgramAsset(program, QStringLiteral("Samples/") + name);
    Form1& form = start.form();
    // The button face is read before the start, and the skinned window takes it as its background
    // instead of white.
    const QColor buttonFace = form.palette().color(QPalette::Button);
    form.Form_Load();

    QVERIFY(start.window.prompts.shown.isEmpty());
    QVERIFY(!form.styleSheet().isEmpty());
    QCOMPARE(form.palette().color(QPalette::Window), buttonFace);

    // The custom pointer shows the loaded cursor on the buttons.
    form.setMousePointer(Form1::Pointer::Custom);
    const QCursor hand = Find<QPushButton>(form, "PushButton1")->cursor();
    QCOMPARE(hand.shape(), Qt::BitmapCursor);
    QCOMPARE(hand.pixmap().size(), QSize(32, 32));
    // The fingertip points.
    QCOMPARE(hand.hotSpot(), QPoint(6, 0));

    const QString samples = program + QStringLiteral("/Samples/");
    // Samples are recorded by full path.
    QCOMPARE(start.recordedSamples(),
             QStringList({samples + QStringLiteral("Colour Bars.mp4"),
                          samples + QStringLiteral("Mandelbrot Zoom.mp4"),
                          samples + QStringLiteral("Moving Pattern.mp4")}));
}

void TestStartup::unreadableCursorIsReportedAndStartGoesOn() {
    Start start;
    WriteFile(start.window.programFolder() + QStringLiteral("/HAND-M.CUR"), "not a cursor");
    start.form().Form_Load();
    QCOMPARE(start.reportedLines(), QList<int>({106}));
    QVERIFY(start.window.prompts.shown[0].text.contains(QStringLiteral("HAND-M.CUR")));
    QCOMPARE(Find<QLineEdit>(start.form(), "Text1")->text(), start.desktop + QLatin1Char('/'));
    start.form().setMousePointer(Form1::Pointer::Custom);
    QCOMPARE(Find<QPushButton>(start.form(), "PushButton1")->cursor().shape(), Qt::ArrowCursor);
}

void TestStartup::unparsableSkinIsReportedAndStartGoesOn() {
    Start start;
    WriteFile(SkinFilePath(start.window.programFolder()), "QPushButton { color: red; {{{ ]]]");
    const QColor buttonFace = start.form().palette().color(QPalette::Button);
    start.form().Form_Load();
    QCOMPARE(start.reportedLines(), QList<int>({100}));
    QVERIFY(start.window.prompts.shown[0].text.contains(QStringLiteral("o.cjs")));
    QCOMPARE(start.form().palette().color(QPalette::Window), buttonFace);
    QCOMPARE(start.form().windowTitle(), QStringLiteral("Reelwright Converter Software"));
    QCOMPARE(Find<QLineEdit>(start.form(), "Text1")->text(), start.desktop + QLatin1Char('/'));
}

void TestStartup::emptySampleRecordIsRetriedAtEveryStart() {
    Start start;
    start.form().Form_Load();
    QCOMPARE(start.stored(SettingKey::Snapshot), QString());

    const QString samples = start.window.programFolder() + QStringLiteral("/Samples/");
    WriteFile(samples + QStringLiteral("first.mp4"), "first");
    // A second form on the same prompts, store and program folder, as the next start would have;
    // prepare gives it the same recorders.
    Form1 second(Form1Services{start.window.prompts, *start.window.settings,
                               start.window.programFolder(), [] {}});
    start.prepare(second);
    second.Form_Load();
    QCOMPARE(start.recordedSamples(), QStringList({samples + QStringLiteral("first.mp4")}));

    // Once something is recorded, later starts keep the record as it is.
    WriteFile(samples + QStringLiteral("second.mp4"), "second");
    Form1 third(Form1Services{start.window.prompts, *start.window.settings,
                              start.window.programFolder(), [] {}});
    start.prepare(third);
    third.Form_Load();
    QCOMPARE(start.recordedSamples(), QStringList({samples + QStringLiteral("first.mp4")}));
    QVERIFY(start.window.prompts.shown.isEmpty());
}

void TestStartup::unwritableStoreReportsBothRecordings() {
    Start start;
    // A folder where the settings file should be: nothing can be stored.
    QVERIFY(QDir().mkpath(start.window.settingsPath()));
    start.form().Form_Load();
    // The record fails at 110, the store is still empty at 130, so it is tried and fails again.
    QCOMPARE(start.reportedLines(), QList<int>({110, 130}));
    // Everything else still comes up.
    QCOMPARE(Find<QLineEdit>(start.form(), "Text1")->text(), start.desktop + QLatin1Char('/'));
    // Option1's default check survives the failing store.
    QVERIFY(Find<QRadioButton>(start.form(), "Option1")->isChecked());
    QCOMPARE(start.form().fileList().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("MP4 File(s)"));
}

// Creates the application object and runs the private slots in order.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
