/*
 * Outside Windows every settings place is an INI file, whatever path it names, and the user's own
 * store sits in the generic configuration folder, named after the application.
 */
#include "platform/system/settings_place.h"

#include "platform/system/settings_store.h"

#include <QStandardPaths>

QString SettingsStore::UserStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/") + SettingsApplication + QStringLiteral(".ini");
}

QSettings::Format SettingsFormat(const QString&) {
    return QSettings::IniFormat;
}

QString SettingsPlaceHint(const QString&) {
    return QStringLiteral("Check that this file and its folder can be written.");
}
