#include "platform/system/settings_place.h"
#include "platform/system/settings_store.h"

namespace {
// Qt's native format on Windows is the registry, whose paths begin with the root key.
bool IsRegistryPlace(const QString& place) {
    return place.startsWith(QStringLiteral("HKEY_"), Qt::CaseInsensitive);
}
} // namespace

QString SettingsStore::UserStorePath() {
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + SettingsApplication;
}

QSettings::Format SettingsFormat(const QString& place) {
    return IsRegistryPlace(place) ? QSettings::NativeFormat : QSettings::IniFormat;
}

QString SettingsPlaceHint(const QString& place) {
    return IsRegistryPlace(place)
               ? QStringLiteral("Check that this registry key can be written.")
               : QStringLiteral("Check that this file and its folder can be written.");
}
