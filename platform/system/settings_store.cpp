#include "platform/system/settings_store.h"

#include "platform/system/app_error.h"
#include "platform/system/settings_place.h"

#include <QDir>

namespace {
struct Setting {
    SettingKey key;
    QString name;
    QString defaultValue;
};

// Every value the program remembers, with what it reads as before it was ever stored.
const Setting Settings[] = {
    {SettingKey::Text1, QStringLiteral("Text1"), QString()},
    {SettingKey::Option1, QStringLiteral("Option1"), QStringLiteral("1")},
    {SettingKey::Option2, QStringLiteral("Option2"), QStringLiteral("0")},
    {SettingKey::LastFolderDot, QStringLiteral("LastFolderDot"), QString()},
    {SettingKey::LastFolder, QStringLiteral("LastFolder"), QString()},
    {SettingKey::Extension, QStringLiteral("Extension"), QStringLiteral("mp4")},
    {SettingKey::Snapshot, QStringLiteral("Snapshot"), QString()},
};

const Setting& SettingOf(SettingKey key) {
    return Settings[static_cast<int>(key)];
}
} // namespace

QString SettingName(SettingKey key) {
    return SettingOf(key).name;
}

QString SettingDefault(SettingKey key) {
    return SettingOf(key).defaultValue;
}

SettingsStore::SettingsStore(QString place) : m_path(std::move(place)) {}

bool SettingsStore::contains(SettingKey key) const {
    QSettings settings(m_path, SettingsFormat(m_path));
    settings.beginGroup(ProductTitle);
    return settings.contains(SettingName(key));
}

QString SettingsStore::read(SettingKey key) const {
    QSettings settings(m_path, SettingsFormat(m_path));
    settings.beginGroup(ProductTitle);
    const QVariant value = settings.value(SettingName(key));
    return value.isValid() ? value.toString() : SettingDefault(key);
}

void SettingsStore::write(SettingKey key, const QString& value) {
    write({{key, value}});
}

void SettingsStore::write(std::initializer_list<std::pair<SettingKey, QString>> values) {
    const QString key = SettingName(values.begin()->first);
    const QString where = QDir::toNativeSeparators(m_path);
    QSettings settings(m_path, SettingsFormat(m_path));
    // Writing over a file that could not be read would lose every other value in it. The file
    // is read on first use, so its status is known only after a read.
    settings.contains(key);
    if (settings.status() == QSettings::FormatError)
        throw AppError(ErrorNumber::General,
                       QStringLiteral("The settings file %1 is damaged, so the setting \"%2\" "
                                      "was not saved. Move the file away to start afresh.")
                           .arg(where, key));
    settings.beginGroup(ProductTitle);
    for (const auto& [settingKey, value] : values)
        settings.setValue(SettingName(settingKey), value);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw AppError(ErrorNumber::PermissionDenied,
                       QStringLiteral("The setting \"%1\" could not be saved to %2. %3")
                           .arg(key, where, SettingsPlaceHint(m_path)));
}

bool SettingsStore::readBool(SettingKey key) const {
    return ParseBool(read(key));
}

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
