#pragma once

#include <QMap>
#include <QString>
#include <initializer_list>
#include <utility>

inline const QString ProductTitle = QStringLiteral("Reelwright Converter Software");
inline const QString SettingsApplication = QStringLiteral("Brindleco");

// The program's remembered values.
enum class SettingKey { Text1, Option1, Option2, LastFolderDot, LastFolder, Extension, Snapshot };

// The name a value is stored under.
QString SettingName(SettingKey key);
// What reading a value that was never stored gives. "Text1" has none here: start-up resolves
// the desktop folder itself.
QString SettingDefault(SettingKey key);

// The per-user store of the program's remembered values: one INI file (on Windows, one registry
// key), one section, text values. Every write is stored when it returns.
class SettingsStore {
public:
    // The store in the given INI file, or on Windows in the registry key a path beginning with
    // "HKEY_" names.
    explicit SettingsStore(QString place);
    // The user's own store: Brindleco.ini in the user's configuration folder; on Windows the key
    // HKEY_CURRENT_USER\Software\Brindleco.
    static QString UserStorePath();

    const QString& path() const { return m_path; }

    // True when the key holds a value, an empty one included.
    bool contains(SettingKey key) const;
    // The stored text, or the key's default when nothing is stored.
    QString read(SettingKey key) const;
    // Stores the text at once; throws AppError when it cannot be stored.
    void write(SettingKey key, const QString& value);
    // Stores the texts together, with one write of the file; an error names the first key, which
    // separate writes would have stopped at.
    void write(std::initializer_list<std::pair<SettingKey, QString>> values);
    // From here on, writes are checked as before but kept in memory, and reads see them, until
    // releaseWrites: each write of the file waits for the disk twice, which start-up need not
    // do before its window is shown.
    void holdWrites() { m_holding = true; }
    // Stores the held writes with one write of the file and stores every later write at once;
    // throws AppError as write does.
    void releaseWrites();
    // Reads the key as a Boolean; throws AppError for text that is neither Boolean nor a number.
    bool readBool(SettingKey key) const;
    // True for "True", false for "False", numbers non-zero; throws AppError for anything else.
    static bool ParseBool(const QString& text);
    // The text a Boolean is stored as: "True" or "False".
    static QString BoolText(bool value);

private:
    // Throws when the file cannot be read, as writing over it would lose its other values.
    void checkReadable(const QString& firstKey) const;
    // Throws when the file could not be written.
    void checkWritable(const QString& firstKey) const;
    void store(const QString& firstKey, const QMap<SettingKey, QString>& values);

    QString m_path;
    bool m_holding = false;
    QMap<SettingKey, QString> m_held;
};
