#pragma once

#include <QString>
#include <QStringList>

// True when the path opens for reading and is not a folder; never fails.
bool FileIsAccessible(const QString& path);
// The names of the files in one folder that match the wildcard pattern (case-insensitive) and
// open for reading, hidden ones included, folders excluded; names only, ordered by name without
// regard to case, ties by exact text.
QStringList GetFilesInFolder(const QString& folder, const QString& pattern);
