/*
 * Exercises SettingsStore against an ini file in a temporary directory. It covers defaults, text
 * round trips checked through a freshly opened store, and writes held in memory until released. It
 * also checks bytes kept through Latin-1 text, the section the values sit in, and the parsing of
 * boolean text. The failure cases cover a folder or a plain file standing in the file's way, and a
 * damaged file that must be left byte for byte as it was.
 */
#include "platform/system/app_error.h"
#include "platform/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void readsDefaultsAndRoundTripsText() {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Brindleco.ini"));
        // Extension defaults to "mp4" and LastFolder to empty text when the file holds neither.
        QCOMPARE(store.read(SettingKey::Extension), QString("mp4"));
        QCOMPARE(store.read(SettingKey::LastFolder), QString());

        const QStringList values = {
            "/home/ann/Out folder/", "",           "Ünïcødé/片/", "a=b;c,d \"q\"",
            "@Variant(x)",           "  spaced  ", "C:\\Out\\"};
        for (const QString& value : values) {
            store.write(SettingKey::Text1, value);
            // A new store on the same path reads the file itself, so a value kept only in the
            // first store's memory would not pass.
            QCOMPARE(SettingsStore(store.path()).read(SettingKey::Text1), value);
        }
        // An empty value is stored, not absent: the default no longer applies.
        store.write(SettingKey::Extension, "");
        QCOMPARE(store.read(SettingKey::Extension), QString());
    }

    // Held writes are read back at once but reach the file only when released, together, over
    // what the file held before.
    void heldWritesReachTheFileWhenReleased() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Brindleco.ini"));
        // A separate store writes LastFolder before holding begins, so the release must keep what
        // the file already had.
        SettingsStore(path).write(SettingKey::LastFolder, QStringLiteral("/kept/"));
        SettingsStore store(path);
        store.holdWrites();
        store.write(SettingKey::Snapshot, QStringLiteral("abc"));
        store.write({{SettingKey::Option1, QStringLiteral("False")},
                     {SettingKey::Option2, QStringLiteral("True")}});
        // A second held write to the same key replaces the first, so "later" is what must reach
        // the file.
        store.write(SettingKey::Snapshot, QStringLiteral("later"));
        QVERIFY(store.contains(SettingKey::Snapshot));
        QCOMPARE(store.read(SettingKey::Snapshot), QStringLiteral("later"));
        // Option1 defaults to true, so reading false shows that reads see the held "False".
        QVERIFY(!store.readBool(SettingKey::Option1));
        // Another store still finds no Snapshot in the file while writes are held.
        QVERIFY(!SettingsStore(path).contains(SettingKey::Snapshot));

        store.releaseWrites();
        SettingsStore reopened(path);
        QCOMPARE(reopened.read(SettingKey::Snapshot), QStringLiteral("later"));
        QCOMPARE(reopened.read(SettingKey::Option1), QStringLiteral("False"));
        QCOMPARE(reopened.read(SettingKey::Option2), QStringLiteral("True"));
        QCOMPARE(reopened.read(SettingKey::LastFolder), QStringLiteral("/kept/"));
        // Released, the store writes at once again.
        store.write(SettingKey::Text1, QStringLiteral("/out/"));
        QCOMPARE(SettingsStore(path).read(SettingKey::Text1), QStringLiteral("/out/"));
    }

    // The sample list is kept as text of one character per byte; whatever the bytes, the file
    // gives back what was written, and the value after it too.
    void everyByteSurvivesTheFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The loop starts at 1, so the NUL byte is never written.
        QByteArray all;
        for (int value = 1; value <= 255; ++value)
            all.append(static_cast<char>(value));
        QTest::newRow("every byte from 1 to 255") << all;
        QByteArray backwards = all;
        std::reverse(backwards.begin(), backwards.end());
        QTest::newRow("every byte backwards") << backwards;
        QTest::newRow("looks like a typed value") << QByteArray("@Variant(x)");
        QTest::newRow("list separators and spaces") << QByteArray("  a, b; c = d  ");
        QTest::newRow("line breaks and quotes") << QByteArray("\r\n\"quoted\"\\\t");
    }
    void everyByteSurvivesTheFile() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Brindleco.ini"));
        {
            SettingsStore store(path);
            // fromLatin1 turns each byte into the character of the same code, and toLatin1 on
            // reading turns it back. For example, byte 0xE9 is stored as 'é' and read back as
            // 0xE9.
            store.write(SettingKey::Snapshot, QString::fromLatin1(bytes));
            // The value written after the snapshot shows that line breaks or separators inside the
            // snapshot did not spill into later entries.
            store.write(SettingKey::Text1, QStringLiteral("/after/"));
        }
        // The writing store is gone before this one opens the file, so only what reached the file
        // is read.
        SettingsStore reopened(path);
        QCOMPARE(reopened.read(SettingKey::Snapshot).toLatin1(), bytes);
        QCOMPARE(reopened.read(SettingKey::Text1), QStringLiteral("/after/"));
    }

    void storesInTheProductSectionOfItsOwnFile() {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Brindleco.ini"));
        store.write(SettingKey::Extension, "txt");
        QFile file(store.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The product's section name is written with each space as %20.
        QVERIFY(content.contains("[Reelwright%20Converter%20Software]"));
        QVERIFY(content.contains("Extension=txt"));
#ifndef Q_OS_WIN
        // Only off Windows, where the user's store is a file; on Windows it is a registry key.
        QVERIFY(SettingsStore::UserStorePath().endsWith("/Brindleco.ini"));
#endif
    }

    void booleanReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("value");
        QTest::newRow("True") << "True" << true << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("one") << "1" << true << true;
        QTest::newRow("zero") << "0" << true << false;
        // Any number other than zero reads as true, including -1 and 0.5.
        QTest::newRow("minus one") << "-1" << true << true;
        QTest::newRow("fraction") << "0.5" << true << true;
        // Text that is not a number and not True or False raises AppError rather than falling back
        // to a default.
        QTest::newRow("word") << "yes" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void booleanReading() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, value);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Brindleco.ini"));
        store.write(SettingKey::Option1, text);
        if (valid) {
            QCOMPARE(store.readBool(SettingKey::Option1), value);
        } else {
            QVERIFY_THROWS_EXCEPTION(AppError, store.readBool(SettingKey::Option1));
        }
    }

    void booleansAreWrittenAsText() {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Brindleco.ini"));
        // With nothing stored, Option1 reads true and Option2 reads false.
        QVERIFY(store.readBool(SettingKey::Option1));
        QVERIFY(!store.readBool(SettingKey::Option2));
        // BoolText gives "False" and "True", the same text the reads below expect.
        store.write({{SettingKey::Option1, SettingsStore::BoolText(false)},
                     {SettingKey::Option2, SettingsStore::BoolText(true)}});
        QCOMPARE(store.read(SettingKey::Option1), QString("False"));
        QCOMPARE(store.read(SettingKey::Option2), QString("True"));
    }

    // A folder standing where the file should be: writes fail with a sentence naming the file.
    void writesSeveralValuesTogether() {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("Brindleco.ini"));
        store.write(SettingKey::Extension, "avi");
        // Several keys go in one call, and the value written before it must survive next to them.
        store.write({{SettingKey::Option1, "False"}, {SettingKey::Option2, "True"}});
        const SettingsStore reread(store.path());
        QCOMPARE(reread.read(SettingKey::Option1), QString("False"));
        QCOMPARE(reread.read(SettingKey::Option2), QString("True"));
        QCOMPARE(reread.read(SettingKey::Extension), QString("avi"));

        // A failure names the first of them, as a write of that one alone would have.
        const QString blockedPath = dir.filePath("blocked.ini");
        // A folder made at the ini path keeps the file from being created, so the write must fail.
        QVERIFY(QDir().mkpath(blockedPath));
        try {
            SettingsStore(blockedPath)
                .write({{SettingKey::Option1, "True"}, {SettingKey::Option2, "False"}});
            QFAIL("the write did not fail");
        } catch (const AppError& error) {
            QVERIFY2(error.description().contains("\"Option1\" could not be saved"),
                     qPrintable(error.description()));
        }
    }

    void failedWriteRaisesAndLosesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Brindleco.ini");
        // The folder at the file's path makes every write to this store fail.
        QVERIFY(QDir().mkpath(path));
        SettingsStore blocked(path);
        try {
            blocked.write(SettingKey::Text1, "/out/");
            QFAIL("the write did not fail");
        } catch (const AppError& error) {
            // The message names the file in native separators, as the user would type it.
            QVERIFY(error.description().contains(QDir::toNativeSeparators(path)));
            QVERIFY(error.description().contains("could not be saved"));
        }

        // A file in an unwritable place: its folder is a plain file.
        QFile plain(dir.filePath("plain"));
        // A plain file is made where the store's folder would have to be.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            SettingsStore(dir.filePath("plain/Brindleco.ini")).write(SettingKey::Extension, "mp4"));

        // A damaged file is neither overwritten nor emptied by a write.
        const QString damagedPath = dir.filePath("damaged.ini");
        SettingsStore damaged(damagedPath);
        damaged.write(SettingKey::LastFolder, "/videos");
        QFile file(damagedPath);
        QVERIFY(file.open(QIODevice::Append));
        // An unclosed section header and a key of control bytes make the file one the store will
        // not write over.
        file.write("\n[Reelwright%20Converter%20Software\n\x01\x02=\n");
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The exact bytes are kept, so the check after the failed write can show that nothing
        // changed.
        const QByteArray before = file.readAll();
        file.close();
        try {
            damaged.write(SettingKey::Extension, "avi");
            QFAIL("the write to a damaged file did not fail");
        } catch (const AppError& error) {
            // It says what happened: nothing was written because the file is damaged.
            QVERIFY2(error.description().contains("is damaged"), qPrintable(error.description()));
            // The message reports the damage, not a failure to save.
            QVERIFY(!error.description().contains("could not be saved"));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_APPLESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
