/*
 * Maps the installed program folder to its data folder; any other folder is returned unchanged.
 */
#include "platform/system/data_folder.h"

#include <QDir>

QString DataFolder(const QString& programFolder) {
    const QString folder = QDir::cleanPath(programFolder);
    const QString installed = QStringLiteral("/lib/reelwright-converter");
    if (!folder.endsWith(installed))
        return programFolder;
    // "/usr/lib/reelwright-converter/" gives "/usr/share/reelwright-converter".
    return folder.chopped(installed.size()) + QStringLiteral("/share/reelwright-converter");
}
