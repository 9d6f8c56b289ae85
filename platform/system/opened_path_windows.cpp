#include "platform/system/opened_path.h"

#include <QDir>
#include <QFile>

QString PathAsOpened(const QString& path) {
    // Windows takes ".." from the text. A path from the root of the current drive ("\Videos")
    // gets that drive from the current folder, as QFileInfo would not give it.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

QString LinkTarget(const QString& path) {
    // Windows takes ".." in a link's target from the text too, so the clean absolute target
    // Qt gives leads where the link does.
    return QFile::symLinkTarget(path);
}
