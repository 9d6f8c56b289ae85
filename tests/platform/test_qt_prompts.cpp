/*
 * Tests the add-files dialog set up by ConfigureOpenFilesDialog, the files ChosenFiles reads back
 * from it, and DisplayLineBreaks, without showing any window. The dialog tests reach Qt's own
 * widgets inside QFileDialog by their object names: listView, treeView, fileNameEdit and the
 * button box. They answer the dialog by typing into the name box and clicking Open.
 */
#include "platform/qt_prompts.h"
#include "support/program_assets.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Both dialog tests configure with these same strings and compare against them.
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
};

void TestQtPrompts::addFilesDialogKeepsTitleFilterAndMultipleSelection() {
    QFileDialog dialog;
    ConfigureOpenFilesDialog(dialog, Title, Filter);
    QCOMPARE(dialog.windowTitle(), Title);
    QCOMPARE(dialog.nameFilters(), QStringList({Filter}));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // Both file views are found by name. There must be exactly two, and each must allow extended
    // selection, which is what lets Ctrl and Shift pick several files.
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
    // A name that matches no file still comes back; the dialog accepts it.
    QTest::newRow("one that matches no file") << "missing.mp4" << QStringList({"missing.mp4"});
    // Several names are typed quoted and separated by spaces. They come back in the typed order,
    // including one the MP4 filter would hide.
    QTest::newRow("several, some missing, in the typed order")
        << "\"missing.mp4\" \"here.mp4\" \"other.avi\""
        << QStringList({"missing.mp4", "here.mp4", "other.avi"});
    // An absolute path comes back unchanged, not joined to the dialog's folder.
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
    // Set after configuring, so relative names resolve against the temporary folder that holds
    // here.mp4.
    dialog.setDirectory(folder.path());
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameBox);
    nameBox->setText(typed);

    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QPushButton* open = buttons->button(QDialogButtonBox::Open);
    // Open must be enabled as soon as text is typed, even for names that match no file.
    QVERIFY(open->isEnabled());
    open->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QStringList expected;
    // absoluteFilePath joins a relative name to the folder and leaves an absolute path as it is,
    // matching what the dialog should answer.
    for (const QString& name : chosen)
        expected.append(QDir(folder.path()).absoluteFilePath(name));
    QCOMPARE(ChosenFiles(dialog), expected);
}

void TestQtPrompts::displayLineBreaks() {
    // Each \r\n becomes one \n and each lone \r becomes \n, so "a\r\rb\r\nc" becomes a, two line
    // breaks, b, a line break, c.
    QCOMPARE(DisplayLineBreaks(QStringLiteral("a\r\rb\r\nc")), QStringLiteral("a\n\nb\nc"));
}

QTEST_MAIN(TestQtPrompts)
#include "test_qt_prompts.moc"
