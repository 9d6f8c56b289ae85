// The recorded sample list on Windows works in the ANSI code page, as the list's rules have it:
// the cipher shifts each character's Windows-1252 value, a character the code page cannot
// represent gives "?", and the registry keeps each shifted value as that code page's character.
// Wine's ANSI code page here is Windows-1252.
#include "filelist/file_list_model.h"
#include "filelist/sample_files.h"
#include "platform/system/ansi_characters.h"
#include "platform/system/settings_store.h"
#include "support/registry_test_key.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
void WriteFile(const QString& path) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write("sample");
}
} // namespace

class TestSampleListWindows : public QObject {
    Q_OBJECT
private slots:
    void textIsTheCodePagesBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QStringLiteral("C:\\a|b") << QByteArray("C:\\a|b");
        QTest::newRow("euro, en dash, accent")
            << QStringLiteral(u"\u20ac\u2013\u00e9") << QByteArray("\x80\x96\xe9");
        QTest::newRow("outside the code page")
            << QStringLiteral(u"\u0436\U0001F600x") << QByteArray("??x");
    }
    void textIsTheCodePagesBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(AnsiBytes(text), bytes);
    }

    void everyByteComesBackThroughItsCharacter() {
        QByteArray bytes;
        for (int value = 1; value <= 255; ++value)
            bytes.append(static_cast<char>(value));
        const QString characters = AnsiCharacters(bytes);
        QCOMPARE(characters.size(), bytes.size());
        QCOMPARE(characters.at(0x80 - 1), QChar(0x20ac));
        QCOMPARE(AnsiCharacterBytes(characters), bytes);
        QCOMPARE(TextOfAnsiBytes(AnsiBytes(QStringLiteral(u"D:\\Caf\u00e9 \u20ac"))),
                 QStringLiteral(u"D:\\Caf\u00e9 \u20ac"));
    }

    // Recorded into the registry and loaded back: the samples the code page can name load, and
    // the stored text is the code page's characters of the shifted values.
    void samplesRoundTripThroughTheRegistry() {
        QTemporaryDir program;
        QVERIFY(program.isValid());
        const QString folder = QDir::toNativeSeparators(program.path());
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Samples")));
        const QString samples = SamplesFolder(folder) + QLatin1Char('\\');
        const QString named = samples + QStringLiteral(u"Caf\u00e9 \u20ac.mp4");
        const QString unnamed = samples + QStringLiteral(u"\u0436.mp4");
        WriteFile(named);
        WriteFile(unnamed);

        RegistryTestKey key;
        SettingsStore settings(key.path());
        RecordSampleList(settings, folder);
        const QString stored = QSettings(key.path(), QSettings::NativeFormat)
                                   .value(QStringLiteral("Reelwright Converter Software/Snapshot"))
                                   .toString();
        const QString list = SampleList(folder);
        QCOMPARE(stored.size(), list.size());
        QCOMPARE(AnsiCharacterBytes(stored), EncodeSampleList(AnsiBytes(list), SampleListKey));

        FileListModel files;
        LoadSampleFiles(files, settings);
        QCOMPARE(files.entries(), QStringList{named});
    }
};

QTEST_GUILESS_MAIN(TestSampleListWindows)
#include "test_sample_list_windows.moc"
