#pragma once

#include <QStringList>

class QString;
class QWidget;

// The platform's file-open dialog, modal to owner's window: the title, one filter of the form
// "Name (*.ext)", several files at a time, names that need not exist, and no initial folder. The
// chosen files as full paths in the dialog's order, or nothing on Cancel. Throws AppError
// DialogBufferTooSmall when the dialog has no room for the names of all the chosen files.
QStringList ShowOpenFilesDialog(QWidget* owner, const QString& title, const QString& filter);
