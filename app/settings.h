#pragma once

#include <QString>

// The per-user store of the program's remembered values: one INI file, one section, text
// values. Every write is on disk when it returns.
namespace SettingKey {
inline const QString Text1 = QStringLiteral("Text1");
inline const QString Option1 = QStringLiteral("Option1");
inline const QString Option2 = QStringLiteral("Option2");
inline const QString LastFolderDot = QStringLiteral("LastFolderDot");
inline const QString LastFolder = QStringLiteral("LastFolder");
inline const QString Extension = QStringLiteral("Extension");
inline const QString Snapshot = QStringLiteral("Snapshot");
} // namespace SettingKey

// Defaults on read. "Text1" defaults to the desktop folder, which start-up resolves itself.
namespace SettingDefault {
inline const QString Option1 = QStringLiteral("1");
inline const QString Option2 = QStringLiteral("0");
inline const QString LastFolderDot;
inline const QString LastFolder;
inline const QString Extension = QStringLiteral("mp4");
inline const QString Snapshot;
} // namespace SettingDefault

inline const QString ProductTitle = QStringLiteral("Reelwright Converter Software");
inline const QString SettingsApplication = QStringLiteral("Brindleco");

class SettingsStore {
public:
    // The store in the given INI file.
    explicit SettingsStore(QString iniPath);
    // The user's own store: Brindleco.ini in the user's configuration folder.
    static QString UserStorePath();

    const QString& path() const { return m_path; }

    // True when the key holds a value, an empty one included.
    bool contains(const QString& key) const;
    // The stored text, or the default when the key is absent.
    QString read(const QString& key, const QString& defaultValue) const;
    // Stores the text at once; throws AppError when it cannot be stored.
    void write(const QString& key, const QString& value);
    // Writes and reads Boolean text.
    void writeBool(const QString& key, bool value);
    // Reads the key as a Boolean; throws AppError for text that is neither Boolean nor a number.
    bool readBool(const QString& key, const QString& defaultValue) const;
    // True for "True", false for "False", numbers non-zero; throws AppError for anything else.
    static bool ParseBool(const QString& text);
    static QString BoolText(bool value);

private:
    QString m_path;
};
