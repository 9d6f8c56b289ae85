// The window's end mid-file, by closing it or by a kill: the program is gone at once, and the
// file being converted still ends whole under its final name.
#include "convert/avi_file.h"
#include "convert/byte_source.h"
#include "convert/conversion_batch.h"
#include "filelist/file_list_model.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/marker_files.h"
#include "support/media.h"
#include "support/shell_script.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <cstring>

namespace {
constexpr char WindowOption[] = "--window-converting";

// How the window's process ends while its first file converts.
enum class End { Closed, Killed };

// The window of the child process: one source to convert into out, with an encoder that marks
// that it has started and waits in marks for the test to release it, then converts for real.
// With close, the window is closed as soon as the encoder has started.
int RunWindow(const QString& source, const QString& out, const QString& marks, bool close) {
    TestWindow window;
    Form1& form = *window.form;
    form.services().endProcess = [] { std::_Exit(EXIT_SUCCESS); };
    QFile::remove(EncoderPath(window.programFolder()));
    WriteShellScript(EncoderPath(window.programFolder()), ": > '" + QFile::encodeName(marks) +
                                                              "/started'\n"
                                                              "while [ ! -e '" +
                                                              QFile::encodeName(marks) +
                                                              "/release' ]; do sleep 0.02; done\n"
                                                              "exec '" REEL_MENCODER_PATH
                                                              "' \"$@\"\n");
    form.fileList().addMany({source});
    Find<QRadioButton>(form, "Option1")->setChecked(true);
    Find<QLineEdit>(form, "Text1")->setText(out);
    form.show();
    QFileSystemWatcher watcher({marks});
    if (close)
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &form, [&] {
            if (QFile::exists(marks + QStringLiteral("/started")))
                form.close();
        });
    form.PushButton2_Click();
    // Reached only when the window was not closed: the batch ended on its own.
    return 3;
}
} // namespace

class TestWindowEndsMidFile : public QObject {
    Q_OBJECT
private slots:
    void fileEndsWholeUnderItsName_data() {
        QTest::addColumn<int>("end");
        QTest::newRow("window closed") << int(End::Closed);
        QTest::newRow("window's process killed") << int(End::Killed);
    }
    void fileEndsWholeUnderItsName() {
        QFETCH(int, end);
        QTemporaryDir root;
        const QString source = root.filePath(QStringLiteral("clip.mp4"));
        const QString out = root.filePath(QStringLiteral("out"));
        const QString marks = root.filePath(QStringLiteral("marks"));
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(marks));
        QVERIFY(MakeMp4(source));
        // An older file of that name, which only a whole new one may replace.
        QFile older(out + QStringLiteral("/clip.avi"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();

        // The window's own temporary files go where this test's are removed.
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), root.path());
        window.setProcessEnvironment(environment);
        window.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(WindowOption), source, out, marks,
                      end == int(End::Closed) ? QStringLiteral("close") : QStringLiteral("stay")});
        QVERIFY(window.waitForStarted());
        QVERIFY(WaitForFiles({marks + QStringLiteral("/started")}));
        if (end == int(End::Killed))
            window.kill();
        QVERIFY(window.waitForFinished(60000));
        if (end == int(End::Closed)) {
            QCOMPARE(window.exitStatus(), QProcess::NormalExit);
            QCOMPARE(window.exitCode(), 0);
        } else {
            QCOMPARE(window.exitStatus(), QProcess::CrashExit);
        }

        // Nobody is left in the program; the encoder converts once the test lets it.
        TouchFile(marks + QStringLiteral("/release"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(out).entryList(QDir::Files) == QStringList{QStringLiteral("clip.avi")}, 60000);
        const QString output = out + QStringLiteral("/clip.avi");
        QVERIFY(CheckFileBytes(output, IsWholeAvi));
        QCOMPARE(VideoPackets(output), VideoPackets(source));
        QCOMPARE(DecodeErrors(output), QByteArray());
    }
};

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], WindowOption) == 0)
        return RunWindow(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]),
                         QFile::decodeName(argv[4]), std::strcmp(argv[5], "close") == 0);
    TestWindowEndsMidFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_ends_mid_file.moc"
