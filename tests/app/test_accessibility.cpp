/*
 * Checks the main form through the keyboard and the accessibility layer. Each push button must
 * fire on Return, keypad Enter and Space, and PushButton8 must empty the list. Named controls must
 * report their spoken names, every control Tab reaches must have a readable name, and the window
 * must report the Window role with its title. Each test builds its own TestWindow, so no state
 * passes between them.
 */
#include "app/caption_progress_bar.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/find_control.h"
#include "support/fixtures.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyButtonAnswersTheKeyboard_data();
    void everyButtonAnswersTheKeyboard();
    void enterOnClearListEmptiesTheList();
    void controlsHaveSpokenNames_data();
    void controlsHaveSpokenNames();
    void everyControlTabReachesHasAName();
    void windowIsAFrame();
};

void TestAccessibility::everyButtonAnswersTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestAccessibility::everyButtonAnswersTheKeyboard() {
    QFETCH(int, key);
    TestWindow window;
    Form1& form = *window.form;
    form.show();
    const QList<QPushButton*> buttons = form.findChildren<QPushButton*>();
    // The count pins the form at six buttons, so adding or removing one fails here and this loop
    // is revisited.
    QCOMPARE(buttons.size(), 6);
    for (QPushButton* button : buttons) {
        // Only the press is checked here: what each button then does has tests of its own.
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        QSignalSpy clicked(button, &QPushButton::clicked);
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        // A failure names the button by its object name, since the loop otherwise does not say
        // which one missed.
        QVERIFY2(clicked.size() == 1, qPrintable(button->objectName()));
    }
}

void TestAccessibility::enterOnClearListEmptiesTheList() {
    TestWindow window;
    Form1& form = *window.form;
    form.fileList().addMany({QStringLiteral("/videos/a.mp4"), QStringLiteral("/videos/b.mp4")});
    form.show();
    Find<QPushButton>(form, "PushButton8")->setFocus();
    QTest::keyClick(Find<QPushButton>(form, "PushButton8"), Qt::Key_Return);
    // Both added paths must be gone, so the press cleared the list rather than removing one entry.
    QCOMPARE(form.fileList().count(), 0);
}

void TestAccessibility::controlsHaveSpokenNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("list") << QStringLiteral("ListView1") << QStringLiteral("Files to convert");
    QTest::newRow("folder box") << QStringLiteral("Text1") << QStringLiteral("Output folder");
    QTest::newRow("folder button")
        << QStringLiteral("PushButton4") << QStringLiteral("Choose output folder");
    QTest::newRow("progress bar") << QStringLiteral("ProgressBar1") << QStringLiteral("Progress");
    QTest::newRow("start button") << QStringLiteral("PushButton2")
                                  << QStringLiteral("Start Converting");
}

void TestAccessibility::controlsHaveSpokenNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    TestWindow window;
    // Controls are found by object name; a renamed control fails the null check below instead of
    // crashing.
    QWidget* widget = window.form->findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), name);
}

void TestAccessibility::everyControlTabReachesHasAName() {
    TestWindow window;
    Form1& form = *window.form;
    form.show();
    int reached = 0;
    // Walks the focus chain from the form until it comes back round to the form.
    for (QWidget* control = form.nextInFocusChain(); control != &form;
         control = control->nextInFocusChain()) {
        // Widgets that take no Tab focus or are hidden within the form are not reached by Tab, so
        // they are skipped.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(&form))
            continue;
        ++reached;
        const QString name =
            QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
        // A name of punctuation alone, like "...", is read out as nothing useful.
        QVERIFY2(
            name.contains(QRegularExpression(QStringLiteral("\\w{3}"))),
            qPrintable(control->objectName() + QStringLiteral(": \"") + name + QLatin1Char('"')));
    }
    // Requiring at least ten keeps the test from passing when the walk finds almost nothing.
    QVERIFY(reached >= 10);
}

void TestAccessibility::windowIsAFrame() {
    TestWindow window;
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(window.form.get());
    QVERIFY(spoken);
    QCOMPARE(spoken->role(), QAccessible::Window);
    QCOMPARE(spoken->text(QAccessible::Name), window.form->windowTitle());
    // The window's controls are still reached through it.
    QVERIFY(spoken->childCount() > 0);
}

// QTEST_MAIN supplies main, and the moc include supplies the meta-object code for this file's
// Q_OBJECT class.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
