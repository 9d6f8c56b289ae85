/*
 * Runs Qt's own folder picker modally, set up by ConfigureFolderDialog, and answers the chosen
 * folder in native separators.
 */
#include "platform/desktop/folder_dialog.h"

#include "platform/desktop/qt_prompts.h"

#include <QDir>
#include <QFileDialog>

QString ShowFolderDialog(QWidget* owner, const QString& prompt, const QString& initialFolder) {
    QFileDialog dialog(owner);
    ConfigureFolderDialog(dialog, prompt, initialFolder);
    // Cancel and an accepted dialog with no selection both answer empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
