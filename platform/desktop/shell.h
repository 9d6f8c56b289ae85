#pragma once

#include <QString>
#include <QUrl>

// What the desktop itself offers the program.

// Opens an address in the desktop's browser or a folder in its file manager, without waiting.
void OpenWithDesktop(const QUrl& url);
// The user's desktop folder without a trailing separator, or the home folder when the desktop
// folder is not there; empty when neither can be resolved.
QString DesktopFolderLocation();
