#pragma once

#include <QSettings>
#include <QString>

// Where the system keeps a settings store, and in which format.

// The format of the store at the given place.
QSettings::Format SettingsFormat(const QString& place);
// What the user can check when the store at the given place cannot be written.
QString SettingsPlaceHint(const QString& place);
