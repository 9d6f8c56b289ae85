/*
 * Drives the main form's output options through a TestWindow: it clicks the two radio buttons,
 * types into the folder box and presses the folder picker button. It then reads back what reached
 * the settings store and what the scripted prompts were asked to show. init builds a fresh window
 * for each test and cleanup drops it, so settings and queued prompt answers never carry over
 * between tests. breakSettings makes writes fail by putting a folder where the settings file goes,
 * and the tests count the messages shown to see how often a failure is reported.
 */
#include "platform/system/settings_store.h"
#include "support/find_control.h"
#include "support/fixtures.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The save options, the folder box and the "..." picker, with what they store.
class TestOutputOptions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void optionsStoreBothStatesAndToggleTheFolderGroup();
    void folderBoxStoresEveryChangeIncludingEmpty();
    void failedWritesAreToldOnceAndWorkGoesOn();

    void browseSetsTheBoxAndRemembersThePick_data();
    void browseSetsTheBoxAndRemembersThePick();
    void browseCancelChangesNothing();
    void browseReportsAFailedWriteAndStillFillsTheBox();

private:
    // Maps a key the store does not hold to the marker "<absent>", so a comparison can tell a key
    // never written from one written as an empty string.
    QString stored(SettingKey key) const {
        return m_window->settings->contains(key) ? m_window->settings->read(key)
                                                 : QStringLiteral("<absent>");
    }
    // Settings writes fail while the settings file's place is taken by a folder.
    void breakSettings() const { QVERIFY(QDir().mkpath(m_window->settingsPath())); }

    // Made anew by init for each test, so every test starts with its own settings and its own
    // prompt queue.
    std::unique_ptr<TestWindow> m_window;
};

void TestOutputOptions::init() {
    m_window = std::make_unique<TestWindow>();
    m_window->form->SetShortTitle();
}

void TestOutputOptions::cleanup() {
    m_window.reset();
}

// Choosing Option2 writes both keys, "True" for the chosen one and "False" for the other, and
// disables the folder group with its box and picker. Choosing Option1 writes the reverse and
// enables them again.
void TestOutputOptions::optionsStoreBothStatesAndToggleTheFolderGroup() {
    Form1& form = *m_window->form;
    Find<QRadioButton>(form, "Option2")->click();
    QCOMPARE(stored(SettingKey::Option1), QStringLiteral("False"));
    QCOMPARE(stored(SettingKey::Option2), QStringLiteral("True"));
    QVERIFY(!Find<QGroupBox>(form, "Frame3")->isEnabled());
    QVERIFY(!Find<QLineEdit>(form, "Text1")->isEnabled());
    QVERIFY(!Find<QPushButton>(form, "PushButton4")->isEnabled());

    Find<QRadioButton>(form, "Option1")->click();
    QCOMPARE(stored(SettingKey::Option1), QStringLiteral("True"));
    QCOMPARE(stored(SettingKey::Option2), QStringLiteral("False"));
    QVERIFY(Find<QGroupBox>(form, "Frame3")->isEnabled());
    QVERIFY(Find<QPushButton>(form, "PushButton4")->isEnabled());
}

void TestOutputOptions::folderBoxStoresEveryChangeIncludingEmpty() {
    auto* const box = Find<QLineEdit>(*m_window->form, "Text1");
    QStringList seen;
    // The lambda runs on every textChanged, so seen holds what the store had after each keystroke.
    // It sees the new value only because the form's own handler was connected earlier, and Qt
    // calls slots in the order they were connected.
    connect(box, &QLineEdit::textChanged, this, [&] { seen.append(stored(SettingKey::Text1)); });
    QTest::keyClicks(box, QStringLiteral("/ab"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    // Three characters typed and three deleted give six changes. The last one stores an empty
    // string rather than leaving the key <absent>, so clearing the box writes the key instead of
    // removing it.
    QCOMPARE(seen, QStringList({QStringLiteral("/"), QStringLiteral("/a"), QStringLiteral("/ab"),
                                QStringLiteral("/a"), QStringLiteral("/"), QString()}));
    QCOMPARE(stored(SettingKey::Text1), QString());
}

// With writes failing, the four keystrokes and the option click all fail to store, yet a single
// message is shown. It names Text1, the first key that failed, under the program's caption, and
// the form still shows and acts on the user's choices.
void TestOutputOptions::failedWritesAreToldOnceAndWorkGoesOn() {
    Form1& form = *m_window->form;
    breakSettings();
    QTest::keyClicks(Find<QLineEdit>(form, "Text1"), QStringLiteral("/out"));
    Find<QRadioButton>(form, "Option2")->click();
    QCOMPARE(m_window->prompts.messageTexts().size(), 1);
    QVERIFY(m_window->prompts.messageTexts()[0].contains(QStringLiteral("Text1")));
    QCOMPARE(m_window->prompts.shown[0].caption, QStringLiteral("Reelwright Converter"));
    // The window keeps working with what the user chose.
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), QStringLiteral("/out"));
    QVERIFY(!Find<QGroupBox>(form, "Frame3")->isEnabled());

    // Once writes succeed again, a later failure is told again.
    QVERIFY(QDir(m_window->settingsPath()).removeRecursively());
    Find<QRadioButton>(form, "Option1")->click();
    QCOMPARE(stored(SettingKey::Option1), QStringLiteral("True"));
    // The successful write above made the settings file again; it has to be removed before
    // breakSettings can put a folder at that path.
    QVERIFY(QFile::remove(m_window->settingsPath()));
    breakSettings();
    QTest::keyClicks(Find<QLineEdit>(form, "Text1"), QStringLiteral("/x"));
    // A failure that follows a success is shown again, which makes two messages in all.
    QCOMPARE(m_window->prompts.messageTexts().size(), 2);
}

// Each row gives the folder the picker answers, what LastFolderDot holds afterwards, and the box
// text: "/media/clips" gains a trailing "/", while "/" is left as it is.
void TestOutputOptions::browseSetsTheBoxAndRemembersThePick_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("alreadyInBox");
    QTest::newRow("folder") << "/media/clips"
                            << "/media/clips"
                            << "/media/clips/" << false;
    QTest::newRow("root") << "/"
                          << "/"
                          << "/" << false;
    // The box does not change, yet what it shows is stored again.
    QTest::newRow("folder already in the box") << "/media/clips"
                                               << "/media/clips"
                                               << "/media/clips/" << true;
    QTest::newRow("root already in the box") << "/"
                                             << "/"
                                             << "/" << true;
}

void TestOutputOptions::browseSetsTheBoxAndRemembersThePick() {
    QFETCH(QString, chosen);
    QFETCH(QString, remembered);
    QFETCH(QString, box);
    QFETCH(bool, alreadyInBox);
    // The box already shows the expected text, so filling it again emits no textChanged, while
    // Text1 holds something else; the row passes only if the click handler stores Text1 itself.
    if (alreadyInBox) {
        Find<QLineEdit>(*m_window->form, "Text1")->setText(box);
        m_window->settings->write(SettingKey::Text1, QStringLiteral("/stored elsewhere/"));
    }
    // Known values for both folder keys: LastFolderDot is where the picker opens, and LastFolder
    // must come through the click untouched.
    m_window->settings->write(SettingKey::LastFolderDot, QStringLiteral("/before"));
    m_window->settings->write(SettingKey::LastFolder, QStringLiteral("/add-all"));
    m_window->prompts.folderAnswers.enqueue(chosen);
    Find<QPushButton>(*m_window->form, "PushButton4")->click();

    const ScriptedPrompts::Shown& picker = m_window->prompts.shown.first();
    QCOMPARE(picker.kind, ScriptedPrompts::Kind::ChooseFolder);
    QCOMPARE(picker.text, QStringLiteral("Please select folder:"));
    // The picker opens on the remembered folder, not on the box's text.
    QCOMPARE(picker.preset, QStringLiteral("/before"));
    QCOMPARE(stored(SettingKey::LastFolderDot), remembered);
    QCOMPARE(Find<QLineEdit>(*m_window->form, "Text1")->text(), box);
    QCOMPARE(stored(SettingKey::Text1), box);
    QCOMPARE(stored(SettingKey::LastFolder), QStringLiteral("/add-all"));
    // Only the picker was shown, so no write produced a message.
    QCOMPARE(m_window->prompts.shown.size(), 1);
}

// No answer is queued, so the picker comes back cancelled, and the remembered folder and the box
// keep their earlier values.
void TestOutputOptions::browseCancelChangesNothing() {
    m_window->settings->write(SettingKey::LastFolderDot, QStringLiteral("/before"));
    Find<QLineEdit>(*m_window->form, "Text1")->setText(QStringLiteral("/kept/"));
    Find<QPushButton>(*m_window->form, "PushButton4")->click();
    QCOMPARE(stored(SettingKey::LastFolderDot), QStringLiteral("/before"));
    QCOMPARE(Find<QLineEdit>(*m_window->form, "Text1")->text(), QStringLiteral("/kept/"));
    QCOMPARE(m_window->prompts.shown.size(), 1);
}

// Both writes fail, yet the box is still filled. The LastFolderDot message comes first and carries
// the handler's location text with its own line endings; the box's store failure comes second and
// names Text1.
void TestOutputOptions::browseReportsAFailedWriteAndStillFillsTheBox() {
    breakSettings();
    m_window->prompts.folderAnswers.enqueue(QStringLiteral("/media/out"));
    Find<QPushButton>(*m_window->form, "PushButton4")->click();
    QCOMPARE(Find<QLineEdit>(*m_window->form, "Text1")->text(), QStringLiteral("/media/out/"));
    const QStringList texts = m_window->prompts.messageTexts();
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts[0].contains(QStringLiteral("LastFolderDot")));
    QVERIFY(texts[0].contains(
        QStringLiteral("\r\nin Reelkit2021/08/31.Form1.PushButton4_Click at line 104\r\r")));
    // The box's own store failure is told once, plainly.
    QVERIFY(texts[1].contains(QStringLiteral("Text1")));
}

QTEST_MAIN(TestOutputOptions)
#include "test_output_options.moc"
