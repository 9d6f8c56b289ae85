#include "app/desktop_services.h"

#include "common/path_helpers.h"
#include "platform/system/app_error.h"

#include <QDir>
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

QString GetDesktopFolder(const std::function<QString()>& desktopFolder) {
    const QString folder = desktopFolder ? desktopFolder() : QString();
    if (folder.isEmpty())
        throw AppError(ErrorNumber::PathNotFound,
                       QStringLiteral("Your desktop folder could not be found, so there is no "
                                      "output folder to suggest. Type one or choose it with "
                                      "\"...\"."));
    // Qt gives the folder with forward slashes; the output folder shows in the system's form.
    return QDir::toNativeSeparators(folder) + PathSeparator();
}
