/*
 * Shows Qt's own file-open dialog, set up by ConfigureOpenFilesDialog, and answers the files
 * ChosenFiles reads from it in native separators, or nothing on Cancel.
 */
#include "platform/desktop/open_files_dialog.h"

#include "platform/desktop/qt_prompts.h"

#include <QDir>
#include <QFileDialog>

QStringList ShowOpenFilesDialog(QWidget* owner, const QString& title, const QString& filter) {
    QFileDialog dialog(owner);
    ConfigureOpenFilesDialog(dialog, title, filter);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = ChosenFiles(dialog);
    QStringList native;
    native.reserve(chosen.size());
    for (const QString& path : chosen)
        native.append(QDir::toNativeSeparators(path));
    return native;
}
