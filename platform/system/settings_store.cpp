/*
 * Keeps the program's remembered values as text under one group named by the product title, in the
 * store the path names. A read looks at the held writes first, then the store, then the fixed
 * default table. A write goes straight to the store through store, which refuses a file it cannot
 * parse and reports a failed sync. Between holdWrites and releaseWrites, writes are only checked
 * and kept in m_held, and releaseWrites then stores them all with one sync.
 */
#include "platform/system/settings_store.h"

#include "platform/system/app_error.h"
#include "platform/system/settings_place.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {
// One row of the table: the key, the name the value is stored under, and the text read when
// nothing is stored.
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

// Indexes the table by the enum's value, so the rows must stay in the order SettingKey declares
// its keys; Extension, the sixth key, is row 5.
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
    if (m_held.contains(key))
        return true;
    QSettings settings(m_path, SettingsFormat(m_path));
    settings.beginGroup(ProductTitle);
    return settings.contains(SettingName(key));
}

QString SettingsStore::read(SettingKey key) const {
    // Held writes come before the store, so a value written while holding reads back before
    // releaseWrites.
    const auto held = m_held.constFind(key);
    if (held != m_held.cend())
        return held.value();
    QSettings settings(m_path, SettingsFormat(m_path));
    settings.beginGroup(ProductTitle);
    const QVariant value = settings.value(SettingName(key));
    // Only a name absent from the group gives an invalid variant and so the default.
    return value.isValid() ? value.toString() : SettingDefault(key);
}

void SettingsStore::write(SettingKey key, const QString& value) {
    write({{key, value}});
}

// A later pair with the same key replaces an earlier one in written, so {Option1, "1"}, {Option1,
// "0"} stores "0".
void SettingsStore::write(std::initializer_list<std::pair<SettingKey, QString>> values) {
    QMap<SettingKey, QString> written;
    for (const auto& [key, value] : values)
        written.insert(key, value);
    // Errors name the first key as the caller listed it, not the map's first, which follows the
    // enum's order.
    const QString firstKey = SettingName(values.begin()->first);
    if (!m_holding) {
        store(firstKey, written);
        return;
    }
    // While holding, the same checks run now, so a write that would fail still throws at its own
    // call.
    checkReadable(firstKey);
    checkWritable(firstKey);
    m_held.insert(written);
}

void SettingsStore::releaseWrites() {
    // Holding ends before anything can throw, so every later write goes straight to the store.
    m_holding = false;
    // The held map is emptied before storing, so a second release stores nothing.
    const QMap<SettingKey, QString> held = std::exchange(m_held, {});
    if (!held.isEmpty())
        store(SettingName(held.firstKey()), held);
}

void SettingsStore::checkReadable(const QString& firstKey) const {
    QSettings settings(m_path, SettingsFormat(m_path));
    // The file is read on first use, so its status is known only after a read.
    settings.contains(firstKey);
    // Only FormatError counts as damage here; access problems are left to checkWritable and to the
    // status after sync.
    if (settings.status() == QSettings::FormatError)
        throw AppError(ErrorNumber::General,
                       QStringLiteral("The settings file %1 is damaged, so the setting \"%2\" "
                                      "was not saved. Move the file away to start afresh.")
                           .arg(QDir::toNativeSeparators(m_path), firstKey));
}

void SettingsStore::checkWritable(const QString& firstKey) const {
    // Only an INI file is checked this way; a registry key is judged by the status after sync.
    if (SettingsFormat(m_path) != QSettings::IniFormat)
        return;
    // The file, or the nearest folder that exists when the file does not: the folders below
    // it are made on the first write.
    QFileInfo place(m_path);
    // Example: for /home/u/.config/new/Brindleco.ini with new missing, the walk moves to new, then
    // to .config, which exists; the last comparison stops it at a path that is its own parent.
    while (!place.exists() && !place.isRoot() && place.absolutePath() != place.absoluteFilePath())
        place = QFileInfo(place.absolutePath());
    // A folder passes when it is writable itself; an existing file also needs its folder writable.
    if (place.isWritable() && (!place.isFile() || QFileInfo(place.absolutePath()).isWritable()))
        return;
    throw AppError(ErrorNumber::PermissionDenied,
                   QStringLiteral("The setting \"%1\" could not be saved to %2. %3")
                       .arg(firstKey, QDir::toNativeSeparators(m_path), SettingsPlaceHint(m_path)));
}

// Values go in the map's order and reach the store only at sync, whose status decides success, so
// a place that cannot be written is reported here even without checkWritable.
void SettingsStore::store(const QString& firstKey, const QMap<SettingKey, QString>& values) {
    checkReadable(firstKey);
    QSettings settings(m_path, SettingsFormat(m_path));
    settings.beginGroup(ProductTitle);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        settings.setValue(SettingName(value.key()), value.value());
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw AppError(
            ErrorNumber::PermissionDenied,
            QStringLiteral("The setting \"%1\" could not be saved to %2. %3")
                .arg(firstKey, QDir::toNativeSeparators(m_path), SettingsPlaceHint(m_path)));
}

bool SettingsStore::readBool(SettingKey key) const {
    return ParseBool(read(key));
}

// Example: "true" and "FALSE" match as words, " 2 " parses as 2 and gives true, and "0.0" gives
// false; " True" is not trimmed for the word match and fails as a number too, so it throws.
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
