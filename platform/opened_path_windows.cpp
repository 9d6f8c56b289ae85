#include "platform/opened_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PathAsOpened(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString LinkTarget(const QString& path) {
    // Windows takes ".." in a link's target from the text too, so the clean absolute target
    // Qt gives leads where the link does.
    return QFile::symLinkTarget(path);
}
