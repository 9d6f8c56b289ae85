#pragma once

#include <QString>
#include <QStringList>

// The names of the files in one folder that match the wildcard pattern and open for reading,
// hidden ones included, folders excluded; names only, in listing order.
QStringList GetFilesInFolder(const QString& folder, const QString& pattern);
