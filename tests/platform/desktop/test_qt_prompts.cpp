/*
 * Sets up real QFileDialog objects with the program's configure functions and works them through
 * their child widgets, found by object name, without ever running them. The add-files dialog must
 * keep its title, filter and extended selection, and ChosenFiles must return typed names as
 * absolute paths in the order typed. The folder picker must hide its new-folder button and
 * actions, disable rename and delete, show folders only, and open on its initial folder only when
 * that folder exists. DisplayLineBreaks is checked on one sample.
 */
#include "platform/desktop/qt_prompts.h"
#include "support/program_assets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
const QString Title = QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files");
const QString Filter = QStringLiteral("MP4 Files (*.mp4)");
} // namespace

// The real add-files dialog, set up and answered without ever being opened.
class TestQtPrompts : public QObject {
    Q_OBJECT
private slots:
    void addFilesDialogKeepsTitleFilterAndMultipleSelection();
    void addFilesDialogListsNamesAsTyped_data();
    void addFilesDialogListsNamesAsTyped();
    void displayLineBreaks();
    void folderPickerOffersNoWayToMakeAFolder();
    void folderPickerOpensOnAnInitialFolderThatExists_data();
    void folderPickerOpensOnAnInitialFolderThatExists();
};

void TestQtPrompts::addFilesDialogKeepsTitleFilterAndMultipleSelection() {
    QFileDialog dialog;
    ConfigureOpenFilesDialog(dialog, Title, Filter);
    QCOMPARE(dialog.windowTitle(), Title);
    QCOMPARE(dialog.nameFilters(), QStringList({Filter}));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // listView and treeView are the dialog's two views; each must allow extended selection, so
    // Ctrl and Shift pick several files.
    const QList<QAbstractItemView*> views = dialog.findChildren<QAbstractItemView*>(
        QRegularExpression(QStringLiteral("^(listView|treeView)$")));
    QCOMPARE(views.size(), 2);
    for (const QAbstractItemView* view : views)
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Typed into the name box of a dialog opened on a folder that holds only "here.mp4".
void TestQtPrompts::addFilesDialogListsNamesAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("chosen"); // relative names are in the dialog's folder
    QTest::newRow("one that exists") << "here.mp4" << QStringList({"here.mp4"});
    QTest::newRow("one that matches no file") << "missing.mp4" << QStringList({"missing.mp4"});
    QTest::newRow("several, some missing, in the typed order")
        << "\"missing.mp4\" \"here.mp4\" \"other.avi\""
        << QStringList({"missing.mp4", "here.mp4", "other.avi"});
    QTest::newRow("a full path elsewhere")
        << "/nowhere/at all.mp4" << QStringList({"/nowhere/at all.mp4"});
}

void TestQtPrompts::addFilesDialogListsNamesAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QStringList, chosen);
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("here.mp4")), "video");
    QFileDialog dialog;
    ConfigureOpenFilesDialog(dialog, Title, Filter);
    dialog.setDirectory(folder.path());
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameBox);
    nameBox->setText(typed);

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    // Open must be enabled even when a typed name has no file behind it.
    QVERIFY(open->isEnabled());
    open->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QStringList expected;
    // Relative names are resolved in the temporary folder, while a full path comes out of
    // absoluteFilePath unchanged.
    for (const QString& name : chosen)
        expected.append(QDir(folder.path()).absoluteFilePath(name));
    QCOMPARE(ChosenFiles(dialog), expected);
}

void TestQtPrompts::displayLineBreaks() {
    // A lone "\r" becomes "\n" and "\r\n" becomes a single "\n".
    QCOMPARE(DisplayLineBreaks(QStringLiteral("a\r\rb\r\nc")), QStringLiteral("a\n\nb\nc"));
}

void TestQtPrompts::folderPickerOffersNoWayToMakeAFolder() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("inside")));
    QFileDialog dialog;
    ConfigureFolderDialog(dialog, QStringLiteral("Please select folder:"), folder.path());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Please select folder:"));
    auto* newFolder = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    QVERIFY(newFolder);
    // A child is visible only while its window is shown, so the button is checked with the dialog
    // on screen.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!newFolder->isVisible());
    dialog.hide();
    // Nor in the folders' context menu, which offers these.
    const auto* newFolderEntry = dialog.findChild<QAction*>(QStringLiteral("qt_new_folder_action"));
    QVERIFY(newFolderEntry);
    QVERIFY(!newFolderEntry->isVisible());
    for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
        const auto* action = dialog.findChild<QAction*>(QLatin1String(name));
        QVERIFY2(action, name);
        QVERIFY2(!action->isEnabled(), name);
    }
    // The folder still holds only "inside": nothing was made in it.
    QVERIFY(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot) ==
            QStringList{QStringLiteral("inside")});

    // Folders only, and the one chosen is answered.
    QCOMPARE(dialog.fileMode(), QFileDialog::Directory);
    QVERIFY(dialog.testOption(QFileDialog::ShowDirsOnly));
    dialog.selectFile(folder.filePath(QStringLiteral("inside")));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    buttons->button(QDialogButtonBox::Open)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath(QStringLiteral("inside"))});
}

void TestQtPrompts::folderPickerOpensOnAnInitialFolderThatExists_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("opensThere");
    QTest::newRow("a folder that exists") << "inside" << true;
    QTest::newRow("a folder that is gone") << "gone" << false;
    QTest::newRow("none") << "" << false;
}

void TestQtPrompts::folderPickerOpensOnAnInitialFolderThatExists() {
    QFETCH(QString, initial);
    QFETCH(bool, opensThere);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("inside")));
    // An empty initial stays empty instead of naming the temporary folder itself.
    const QString initialFolder = initial.isEmpty() ? QString() : folder.filePath(initial);
    QFileDialog dialog;
    ConfigureFolderDialog(dialog, QStringLiteral("Please select folder:"), initialFolder);
    // The dialog sits on the initial folder only when that folder exists; for one that is gone, or
    // none, it opens somewhere else.
    QCOMPARE(dialog.directory().absolutePath() == initialFolder, opensThere);
}

QTEST_MAIN(TestQtPrompts)
#include "test_qt_prompts.moc"
