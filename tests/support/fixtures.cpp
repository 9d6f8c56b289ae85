#include "support/fixtures.h"

QString TempSettingsPath(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("Brindleco.ini"));
}
