// "Start Converting" in the Windows window under Wine, on a virtual display: the list, the
// output folder typed with a trailing backslash, and the batch converting names with spaces, a
// quote, dots before the extension's and characters outside the ANSI code page with the real
// encoder (the program folder's mencoder.exe), one after the other, to "Done.".
#include "app/form1.h"
#include "convert/media/avi_file.h"
#include "filelist/file_list_model.h"
#include "platform/desktop/session.h"
#include "platform/system/settings_store.h"
#include "support/registry_test_key.h"
#include "support/scripted_prompts.h"
#include "support/windows_clips.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A session that asks nothing of the desktop.
struct QuietSession : DesktopSession {
    void preventSleep(const QString&) override {}
    void allowSleep() override {}
    void notify(const QString&, const QString&) override {}
};
} // namespace

class TestWindowBatchWindows : public QObject {
    Q_OBJECT
private slots:
    // The folder box as typed with its drive, and typed from the root of the current drive
    // ("\users\...\out\"), which is taken on that drive rather than as a network name.
    void startConvertingConvertsEveryName_data() {
        QTest::addColumn<bool>("fromDriveRoot");
        QTest::newRow("folder with its drive") << false;
        QTest::newRow("folder from the root of the current drive") << true;
    }
    void startConvertingConvertsEveryName() {
        QFETCH(bool, fromDriveRoot);
        // On the current folder's drive, where a folder typed from the drive root is.
        QTemporaryDir root(QDir::current().filePath(QStringLiteral("batch-XXXXXX")));
        QVERIFY(root.isValid());
        const QString sources =
            QDir::toNativeSeparators(root.filePath(QStringLiteral("with space")));
        const QString out = QDir::toNativeSeparators(root.filePath(QStringLiteral("out")));
        QVERIFY(QDir().mkpath(sources) && QDir().mkpath(out));
        const QStringList names = {QStringLiteral("it's"), QStringLiteral("dots.."),
                                   QStringLiteral(u"caf\u00e9 \u0436 \u4e2d")};
        const QStringList files = PutClips(sources, names);
        QVERIFY(!files.isEmpty());

        const RegistryTestKey key;
        SettingsStore settings(key.path());
        ScriptedPrompts prompts;
        Form1Services services{
            prompts, settings,
            QDir::toNativeSeparators(QDir(QStringLiteral(REEL_PROGRAM_DIR)).absolutePath()), [] {}};
        services.drawOneToHundred = [] { return 100; };
        services.desktopSession = std::make_shared<QuietSession>();
        services.askForAttention = [](QWidget*) {};
        Form1 form(std::move(services));
        form.SetShortTitle();
        form.fileList().addMany(files);
        form.findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
        QCOMPARE(out.mid(1, 2), QStringLiteral(":\\"));
        const QString typed = fromDriveRoot ? out.mid(2) : out;
        form.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(typed + QLatin1Char('\\'));
        form.show();

        form.PushButton2_Click();
        QCOMPARE(prompts.messageTexts(), QStringList{QStringLiteral("Done.")});
        QStringList found = QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        QCOMPARE(found.size(), names.size());
        for (const QString& name : names) {
            // The output folder's backslash and the batch's own, as the window names outputs.
            const QString output = out + QStringLiteral("\\\\") + name + QStringLiteral(".avi");
            QVERIFY2(CheckFileBytes(output, IsWholeAvi), qPrintable(output));
        }
    }
};

QTEST_MAIN(TestWindowBatchWindows)
#include "test_window_batch_windows.moc"
