#pragma once

#include <QSettings>
#include <QString>
#include <QUuid>

// A registry key of a Windows test's own beside the user's store, removed again at the end.
class RegistryTestKey {
public:
    RegistryTestKey()
        : m_path(QStringLiteral("HKEY_CURRENT_USER\\Software\\Brindleco test ") +
                 QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
    ~RegistryTestKey() { QSettings(m_path, QSettings::NativeFormat).clear(); }
    RegistryTestKey(const RegistryTestKey&) = delete;
    RegistryTestKey& operator=(const RegistryTestKey&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};
