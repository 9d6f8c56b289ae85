#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// The desktop's services that start-up and the samples button use, as plain functions so that
// the main window can take stand-ins for them.

// A whole number from 1 to 100, drawn afresh from the time of day.
int DrawOneToHundred();
// The same draw from a given seed; equal seeds give equal numbers.
int DrawOneToHundredFromSeed(unsigned seed);
// Opens an address in the desktop's browser or a folder in its file manager, without waiting.
void OpenWithDesktop(const QUrl& url);
// The user's desktop folder without a trailing separator, or the home folder when the desktop
// folder is not there; empty when neither can be resolved.
QString DesktopFolderLocation();
// The desktop folder followed by one separator; throws AppError when it cannot be resolved.
QString GetDesktopFolder(const std::function<QString()>& desktopFolder);
