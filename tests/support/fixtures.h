#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away settings file inside a temporary folder.
QString TempSettingsPath(const QTemporaryDir& dir);
