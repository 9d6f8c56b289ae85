#pragma once

#include <QString>

class QWidget;

// The platform's folder dialog, modal to owner's window: the prompt above the folders, the
// initial folder selected when it exists, real folders only. The chosen folder's full path, or
// empty text when the user cancelled.
QString ShowFolderDialog(QWidget* owner, const QString& prompt, const QString& initialFolder);
