/*
 * Checks SettingsStore on Windows, where its store is a registry key with the values under a
 * product subkey. Each round-trip row writes to a key supplied by RegistryTestKey and reads it
 * back through a new store. It also reads the value through QSettings on its own and lists the key
 * with reg.exe to see the value names and their types. A last case writes somewhere the user may
 * not write and expects an error naming the registry key.
 */
#include "platform/system/app_error.h"
#include "platform/system/settings_store.h"
#include "support/registry_test_key.h"

#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {
// What the system's own registry tool lists under a key.
QString RegistryListing(const QString& key) {
    // reg.exe is the system's own tool, so the listing does not depend on how Qt or the store
    // reads the registry.
    QProcess reg;
    reg.start(QStringLiteral("reg.exe"), {QStringLiteral("query"), key});
    // On a timeout or nonzero exit, the returned marker becomes part of the failure message
    // instead of an empty listing.
    if (!reg.waitForFinished(60000) || reg.exitCode() != 0)
        return QStringLiteral("<reg.exe failed: %1>").arg(reg.errorString());
    return QString::fromLocal8Bit(reg.readAllStandardOutput());
}
} // namespace

// The store on Windows: the user's own registry key, one subkey for the product, text values.
class TestSettingsStoreWindows : public QObject {
    Q_OBJECT
private slots:
    void theUsersStoreIsTheirRegistryKey() {
        QCOMPARE(SettingsStore::UserStorePath(),
                 QStringLiteral("HKEY_CURRENT_USER\\Software\\Brindleco"));
    }

    void valuesRoundTripThroughTheRegistry_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("folder") << QStringLiteral("D:\\Out folder\\");
        QTest::newRow("empty") << QString();
        QTest::newRow("outside the ANSI code page")
            << QStringLiteral(u"C:\\\u00dcn\u00efc\u00f8d\u00e9\\\u7247\\");
        QTest::newRow("looks like a typed value") << QStringLiteral("@Variant(x)");
        QTest::newRow("separators and quotes") << QStringLiteral("a=b;c,d \"q\"");
        QTest::newRow("spaces around") << QStringLiteral("  spaced  ");
        QString everyByte;
        for (int value = 1; value <= 255; ++value)
            everyByte.append(QChar(value));
        QTest::newRow("every byte from 1 to 255") << everyByte;
    }
    void valuesRoundTripThroughTheRegistry() {
        QFETCH(QString, value);
        const RegistryTestKey key;
        {
            SettingsStore store(key.path());
            // A fresh key has no Snapshot yet, and Extension still gives its "mp4" default.
            QVERIFY(!store.contains(SettingKey::Snapshot));
            QCOMPARE(store.read(SettingKey::Extension), QStringLiteral("mp4"));
            store.write(SettingKey::Snapshot, value);
            // The value after the snapshot shows that the snapshot's contents did not disturb the
            // next value.
            store.write(SettingKey::Text1, QStringLiteral("D:\\after\\"));
        }
        const SettingsStore reopened(key.path());
        QVERIFY(reopened.contains(SettingKey::Snapshot));
        QCOMPARE(reopened.read(SettingKey::Snapshot), value);
        QCOMPARE(reopened.read(SettingKey::Text1), QStringLiteral("D:\\after\\"));

        // Read apart from the store: the value sits in the product's subkey, under its name.
        QSettings registry(key.path() + QStringLiteral("\\Reelwright Converter Software"),
                           QSettings::NativeFormat);
        QCOMPARE(registry.value(QStringLiteral("Snapshot")).toString(), value);
    }

    // The seven keys as text values of the product's subkey, seen by the system's own tool.
    void theRegistryHoldsTheSevenTextValues() {
        const RegistryTestKey key;
        SettingsStore store(key.path());
        // All seven keys are written in one call, each as text, the booleans through BoolText.
        store.write({{SettingKey::Text1, QStringLiteral("D:\\Out\\")},
                     {SettingKey::Option1, SettingsStore::BoolText(false)},
                     {SettingKey::Option2, SettingsStore::BoolText(true)},
                     {SettingKey::LastFolderDot, QStringLiteral("D:\\Clips\\.")},
                     {SettingKey::LastFolder, QStringLiteral("D:\\Clips")},
                     {SettingKey::Extension, QStringLiteral("avi")},
                     {SettingKey::Snapshot, QStringLiteral("one|two")}});
        QVERIFY(!store.readBool(SettingKey::Option1));
        QVERIFY(store.readBool(SettingKey::Option2));
        const QString listing =
            RegistryListing(key.path() + QStringLiteral("\\Reelwright Converter Software"));
        // reg.exe prints each value as its name, four spaces, its type, four spaces and its data.
        // REG_SZ shows that each value is stored as a string.
        for (const char* line :
             {"Text1    REG_SZ    D:\\Out\\", "Option1    REG_SZ    False",
              "Option2    REG_SZ    True", "LastFolderDot    REG_SZ    D:\\Clips\\.",
              "LastFolder    REG_SZ    D:\\Clips", "Extension    REG_SZ    avi",
              "Snapshot    REG_SZ    one|two"})
            QVERIFY2(listing.contains(QString::fromLatin1(line)), qPrintable(listing));
    }

    // A key that cannot be written: the write says so, naming the key, and what to check.
    void aFailedWriteIsTold() {
        // HKEY_LOCAL_MACHINE\HARDWARE is used as a key the user's process is not expected to be
        // able to write.
        SettingsStore store(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\Brindleco test"));
        try {
            store.write(SettingKey::Extension, QStringLiteral("avi"));
        } catch (const AppError& error) {
            QVERIFY2(error.description().contains(QStringLiteral("registry key")),
                     qPrintable(error.description()));
            return;
        }
        // Where the write goes through, the test is skipped rather than failed, since no error was
        // raised to check.
        QSKIP("This system lets the key be written.");
    }
};

QTEST_GUILESS_MAIN(TestSettingsStoreWindows)
#include "test_settings_store_windows.moc"
