#include "app/desktop_services.h"

#include "common/path_helpers.h"
#include "platform/app_error.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>
#include <random>

int DrawOneToHundred() {
    return DrawOneToHundredFromSeed(
        static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()));
}

int DrawOneToHundredFromSeed(unsigned seed) {
    std::minstd_rand generator(seed);
    // The first outputs of a freshly seeded generator follow the seed closely; these are dropped.
    generator.discard(8);
    return std::uniform_int_distribution<int>(1, 100)(generator);
}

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

QString GetDesktopFolder(const std::function<QString()>& desktopFolder) {
    const QString folder = desktopFolder ? desktopFolder() : QString();
    if (folder.isEmpty())
        throw AppError(ErrorNumber::PathNotFound,
                       QStringLiteral("Your desktop folder could not be found, so there is no "
                                      "output folder to suggest. Type one or choose it with "
                                      "\"...\"."));
    return folder + PathSeparator();
}
