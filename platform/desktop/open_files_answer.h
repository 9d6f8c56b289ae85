#pragma once

#include <QString>
#include <QStringList>

// The text the system's file-open dialog takes and gives back, apart from the dialog itself.

// A filter of the form "MP4 Files (*.mp4)" as the dialog takes it: the name, then its patterns
// separated by ";", each closed by a NUL, and one more NUL after the last. A name without
// patterns in brackets offers every file.
QString OpenFilesFilter(const QString& filter);
// The full paths the dialog's answer names, in its order: the answer is one full path, or the
// folder followed by each chosen name, separated by NULs and ended by two. The folder ends with a
// backslash only at a drive root.
QStringList OpenFilesAnswerPaths(QStringView answer);
