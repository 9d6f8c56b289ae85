#include "platform/desktop/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

void OpenWithDesktop(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

QString DesktopFolderLocation() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Many desktops have no such folder; a folder box on one would fail the first conversion.
    if (desktop.isEmpty() || QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}
