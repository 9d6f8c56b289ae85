/*
 * Keeps the program's remembered values as text in one INI file, under a group named by the
 * product title. Each call opens its own QSettings on the path, so reads see the file as it is on
 * disk, and each write is synced before it returns. Boolean values pass through BoolText and
 * ParseBool.
 */
#include "app/settings.h"

#include "platform/app_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

SettingsStore::SettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

QString SettingsStore::UserStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/") + SettingsApplication + QStringLiteral(".ini");
}

bool SettingsStore::contains(const QString& key) const {
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(ProductTitle);
    return settings.contains(key);
}

QString SettingsStore::read(const QString& key, const QString& defaultValue) const {
    QSettings settings(m_path, QSettings::IniFormat);
    settings.beginGroup(ProductTitle);
    const QVariant value = settings.value(key);
    // A key that is present with an empty value is valid and answers empty, not the default.
    return value.isValid() ? value.toString() : defaultValue;
}

void SettingsStore::write(const QString& key, const QString& value) {
    const QString where = QDir::toNativeSeparators(m_path);
    QSettings settings(m_path, QSettings::IniFormat);
    // Writing over a file that could not be read would lose every other value in it. The file
    // is read on first use, so its status is known only after a read.
    settings.contains(key);
    // FormatError means the file exists but did not parse; saving would rewrite it from that empty
    // parse.
    if (settings.status() == QSettings::FormatError)
        throw AppError(ErrorNumber::General,
                       QStringLiteral("The settings file %1 is damaged, so the setting \"%2\" "
                                      "was not saved. Move the file away to start afresh.")
                           .arg(where, key));
    settings.beginGroup(ProductTitle);
    settings.setValue(key, value);
    settings.endGroup();
    // sync writes at once, so a failure shows in the status here rather than when the object is
    // destroyed.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw AppError(ErrorNumber::PermissionDenied,
                       QStringLiteral("The setting \"%1\" could not be saved to %2. Check that "
                                      "this file and its folder can be written.")
                           .arg(key, where));
}

void SettingsStore::writeBool(const QString& key, bool value) {
    write(key, BoolText(value));
}

bool SettingsStore::readBool(const QString& key, const QString& defaultValue) const {
    return ParseBool(read(key, defaultValue));
}

// Case is ignored, so "true" and "TRUE" both read as true. Any other text is tried as a number
// after trimming: "0" is false and " 2 " is true.
bool SettingsStore::ParseBool(const QString& text) {
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (isNumber)
        return number != 0.0;
    throw AppError(ErrorNumber::TypeMismatch,
                   QStringLiteral("The stored value \"%1\" is not True or False.").arg(text));
}

QString SettingsStore::BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
