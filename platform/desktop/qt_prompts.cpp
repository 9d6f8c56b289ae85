#include "platform/desktop/qt_prompts.h"

#include "platform/desktop/folder_dialog.h"
#include "platform/desktop/open_files_dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

QString DisplayLineBreaks(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void QtPrompts::showMessage(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption,
                    DisplayLineBreaks(text), QMessageBox::Ok, m_owner);
    box.exec();
}

bool QtPrompts::askYesNo(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, DisplayLineBreaks(text),
                    QMessageBox::Yes | QMessageBox::No, m_owner);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::inputBox(const QString& caption, const QString& prompt, const QString& preset) {
    bool ok = false;
    const QString answer = QInputDialog::getText(m_owner, caption, DisplayLineBreaks(prompt),
                                                 QLineEdit::Normal, preset, &ok);
    return ok ? answer : QString();
}

void ConfigureOpenFilesDialog(QFileDialog& dialog, const QString& title, const QString& filter) {
    dialog.setWindowTitle(title);
    dialog.setNameFilter(filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only Qt's own dialog can be told to take names of files that are not there.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Any file, but with the existing-files mode's multiple selection in both views.
    dialog.setFileMode(QFileDialog::AnyFile);
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>(
             QRegularExpression(QStringLiteral("^(listView|treeView)$"))))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QStringList ChosenFiles(const QFileDialog& dialog) {
    // The name box holds one name, or several in double quotes; Qt's own list of the selection
    // would leave out the typed names that match no file once another typed name matches one.
    const QLineEdit* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString text = nameBox ? nameBox->text() : QString();
    if (text.trimmed().isEmpty())
        return dialog.selectedFiles();
    QStringList names;
    if (!text.contains(QLatin1Char('"'))) {
        names.append(text);
    } else {
        const QStringList tokens = text.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < tokens.size(); i += 2)
            names.append(tokens[i]);
    }
    const QDir folder = dialog.directory();
    QStringList chosen;
    for (const QString& name : names)
        chosen.append(QDir::cleanPath(folder.absoluteFilePath(name)));
    return chosen;
}

QStringList QtPrompts::openFiles(const QString& title, const QString& filter) {
    return ShowOpenFilesDialog(m_owner, title, filter);
}

void ConfigureFolderDialog(QFileDialog& dialog, const QString& prompt,
                           const QString& initialFolder) {
    dialog.setWindowTitle(prompt);
    dialog.setFileMode(QFileDialog::Directory);
    // Only Qt's own dialog can be told to offer no way of making, renaming or deleting folders.
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks |
                      QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    // Read-only only greys its button for a new folder out and keeps the entry in its context
    // menu; the picker offers neither.
    if (auto* newFolder = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    if (auto* newFolder = dialog.findChild<QAction*>(QStringLiteral("qt_new_folder_action")))
        newFolder->setVisible(false);
    if (!initialFolder.isEmpty() && QDir(initialFolder).exists())
        dialog.setDirectory(initialFolder);
}

QString QtPrompts::chooseFolder(const QString& prompt, const QString& initialFolder) {
    return ShowFolderDialog(m_owner, prompt, initialFolder);
}
