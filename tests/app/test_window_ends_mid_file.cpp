// The window's end mid-file, by closing it or by a kill: the program is gone at once, and the
// file being converted still ends whole under its final name.
#include "convert/job/encoder_arguments.h"
#include "convert/media/avi_file.h"
#include "convert/media/byte_source.h"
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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <cstring>

namespace {
constexpr char WindowOption[] = "--window-converting";

// How the window's process ends while its first file converts.
enum class End { Closed, Killed };

// A program that marks in marks that it has started and waits there for the test to release
// it, then runs program; or that runs program at once.
QByteArray HeldProgram(const QString& marks, const QByteArray& program, bool held) {
    const QByteArray folder = QFile::encodeName(marks);
    const QByteArray wait = ": > '" + folder + "/started'\n" + "while [ ! -e '" + folder +
                            "/release' ]; do sleep 0.02; done\n";
    return (held ? wait : QByteArray()) + "exec '" + program + "' \"$@\"\n";
}

// The window of the child process: one source to convert into out, with an encoder that waits
// in marks for the test when holdEncoder. With close, the window is closed as soon as the
// encoder or the sound decoder has started.
int RunWindow(const QString& source, const QString& out, const QString& marks, bool close,
              bool holdEncoder) {
    TestWindow window;
    Form1& form = *window.form;
    form.services().endProcess = [] { std::_Exit(EXIT_SUCCESS); };
    QFile::remove(EncoderPath(window.programFolder()));
    WriteShellScript(EncoderPath(window.programFolder()),
                     HeldProgram(marks, REEL_MENCODER_PATH, holdEncoder));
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
        QTest::addColumn<bool>("decoded"); // the sound is decoded first, and held there
        QTest::newRow("window closed") << int(End::Closed) << false;
        QTest::newRow("window's process killed") << int(End::Killed) << false;
        QTest::newRow("killed while the sound is decoded") << int(End::Killed) << true;
    }
    void fileEndsWholeUnderItsName() {
        QFETCH(int, end);
        QFETCH(bool, decoded);
        QTemporaryDir root;
        const QString source = root.filePath(QStringLiteral("clip.mp4"));
        const QString out = root.filePath(QStringLiteral("out"));
        const QString marks = root.filePath(QStringLiteral("marks"));
        const QString bin = root.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(marks) && QDir().mkpath(bin));
        // Opus sound, which only the sound decoder reads.
        QVERIFY(decoded ? MakeClip(source, {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                            QStringLiteral("-c:a"), QStringLiteral("libopus")})
                        : MakeMp4(source));
        const QString decoder = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY(!decoder.isEmpty());
        WriteShellScript(bin + QStringLiteral("/ffmpeg"),
                         HeldProgram(marks, QFile::encodeName(decoder), decoded));
        // An older file of that name, which only a whole new one may replace.
        QFile older(out + QStringLiteral("/clip.avi"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();

        // The window's own temporary files go where this test's are removed.
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), root.path());
        environment.insert(QStringLiteral("PATH"),
                           bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        window.setProcessEnvironment(environment);
        window.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(WindowOption), source, out, marks,
                      end == int(End::Closed) ? QStringLiteral("close") : QStringLiteral("stay"),
                      decoded ? QStringLiteral("decoder") : QStringLiteral("encoder")});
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
        QTRY_VERIFY_WITH_TIMEOUT(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) ==
                                     QStringList{QStringLiteral("clip.avi")},
                                 60000);
        const QString output = out + QStringLiteral("/clip.avi");
        QVERIFY(CheckFileBytes(output, IsWholeAvi));
        QCOMPARE(VideoPackets(output), VideoPackets(source));
        QCOMPARE(ProbeStreams(output),
                 (QStringList{QStringLiteral("video:h264"), QStringLiteral("audio:pcm_s16le")}));
        QCOMPARE(DecodeErrors(output), QByteArray());
    }
};

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);
    if (argc == 7 && std::strcmp(argv[1], WindowOption) == 0)
        return RunWindow(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]),
                         QFile::decodeName(argv[4]), std::strcmp(argv[5], "close") == 0,
                         std::strcmp(argv[6], "encoder") == 0);
    TestWindowEndsMidFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_ends_mid_file.moc"
