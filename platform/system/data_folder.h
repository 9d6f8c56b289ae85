#pragma once

#include <QString>

// The folder of the program's files that are the same on every architecture (samples, cursors,
// skin). Installed, the executable lives in <prefix>/lib/reelwright-converter and these files in
// <prefix>/share/reelwright-converter; anywhere else, as in a build's program folder, they lie
// beside the executable.
QString DataFolder(const QString& programFolder);
