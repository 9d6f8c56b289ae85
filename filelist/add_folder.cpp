/*
 * Lists the names of the files in one folder that match a wildcard and open for reading, sorted by
 * name. Each candidate is actually opened, so a file that exists but cannot be read is left out.
 */
#include "filelist/add_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

bool FileIsAccessible(const QString& path) {
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

QStringList GetFilesInFolder(const QString& folder, const QString& pattern) {
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QDir dir(base);
    // As on the desktop, "*.*" matches every name, also one without a dot.
    dir.setNameFilters({pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern});
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // Case-folded order comes first and exact text only breaks ties: "a.txt" and "A.txt" fold
        // equal, so code order decides and "A.txt" comes first.
        return folded != 0 ? folded < 0 : a < b;
    });
    QStringList kept;
    for (const QString& name : names)
        if (FileIsAccessible(base + name))
            kept.append(name);
    return kept;
}
