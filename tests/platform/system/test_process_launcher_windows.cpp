/*
 * Checks that ChildProcess::start passes each argument to a Windows program so that its C runtime
 * splits the command line back into exactly those strings. Every row copies argument_echo.exe into
 * a folder of the row's name under a temporary directory and starts it. The first argument is the
 * path of a file the child writes its received arguments into, and the remaining arguments are the
 * row's. The child's exit code, its status read again afterwards and the decoded file are then
 * compared with what was sent. A separate case checks that starting a missing program returns the
 * system's error code.
 */
#include "platform/system/process_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
// Win32's headers are more than moc can read.
#ifndef Q_MOC_RUN
#include <windows.h>
#endif

namespace {
// The arguments argument_echo.exe received, its own name first, from the file it wrote.
QStringList EchoedArguments(const QString& path) {
    // If the child never wrote the file, the returned marker makes the comparison fail and shows
    // why.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no echo file>")};
    // The file is read as UTF-16, two bytes per character; an odd last byte is dropped by the
    // halving.
    const QByteArray bytes = file.readAll();
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    // Each argument is followed by a NUL, so the last character is dropped before splitting. For
    // example, "a\0b\0" becomes "a\0b" and then ["a", "b"], not ["a", "b", ""].
    text.chop(1);
    return text.split(QChar(u'\0'));
}
} // namespace

// Programs started with CreateProcessW: the started program's C runtime must split its command
// line back into exactly the arguments given.
class TestProcessLauncherWindows : public QObject {
    Q_OBJECT
private slots:
    void argumentsArriveUnchanged_data() {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QStringList>("arguments");
        // The first column names the folder the program is copied into, so rows can test the
        // program's own path as well as its arguments.
        QTest::newRow("plain") << "echo" << QStringList{"clip.mp4", "-oac", "pcm"};
        QTest::newRow("none") << "echo" << QStringList();
        QTest::newRow("spaces in the program's folder and arguments")
            << "program folder" << QStringList{"my clip.mp4", " ", "two  spaces"};
        QTest::newRow("empty arguments") << "echo" << QStringList{"", "x", ""};
        // Rows with quotes, backslashes and empty strings cover the cases where the runtime's
        // splitting rules differ from plain splitting at spaces.
        QTest::newRow("quotes") << "echo" << QStringList{"a\"b", "say \"hi\"", "\"", "\"\""};
        QTest::newRow("trailing backslashes")
            << "echo" << QStringList{"D:\\Out\\", "D:\\My Out\\", "D:\\My Out\\\\", "\\"};
        QTest::newRow("backslashes before quotes")
            << "echo" << QStringList{"a\\\"b", "a\\\\\"b c", "\\\"", "x \\\\\""};
        QTest::newRow("network share") << "echo" << QStringList{"\\\\srv\\my share\\clip.mp4"};
        // The folder and arguments use characters outside any single-byte code page, so they only
        // arrive intact if the command line is passed as UTF-16 throughout.
        QTest::newRow("outside the ANSI code page")
            << QStringLiteral(u"\u00e9\u4e2d folder")
            << QStringList{QStringLiteral(u"clip \u20ac\u2013\u4e2d.mp4"),
                           QStringLiteral(u"\u0416\u0436")};
        QTest::newRow("tab and newline") << "echo" << QStringList{"a\tb", "c\nd"};
    }
    void argumentsArriveUnchanged() {
        QFETCH(QString, folderName);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The copy sits in a folder named by the row, so a space or a non-ANSI character in that
        // name lands in the program's path.
        QVERIFY(QDir(dir.path()).mkdir(folderName));
        const QString program = dir.filePath(folderName + QStringLiteral("/argument_echo.exe"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() +
                                QStringLiteral("/argument_echo.exe"),
                            program));
        // The echo file lies outside the row's folder, so its path carries no space from the
        // folder name.
        const QString echo = QDir::toNativeSeparators(dir.filePath(QStringLiteral("echo.txt")));

        // The echo path goes first, so the child knows where to write before the row's arguments
        // follow.
        StartResult started = ChildProcess::start(program, QStringList{echo} + arguments);
        QVERIFY2(started.process, qPrintable(QString::number(started.error)));
        const ProcessStatus status = started.process->waitForEnd();
        QCOMPARE(status.state, ProcessStatus::State::Exited);
        // The child exits with the number of arguments after the echo path; an empty row expects
        // 0.
        QCOMPARE(status.number, arguments.size());
        // Once seen, the end stays known.
        QCOMPARE(started.process->readStatus().number, arguments.size());
        const QStringList expected =
            QStringList{QDir::toNativeSeparators(program), echo} + arguments;
        QCOMPARE(EchoedArguments(echo), expected);
    }

    // The missing program must yield no process object and the raw Win32 error code, not a
    // translated message.
    void startFailureGivesTheSystemError() {
        QTemporaryDir dir;
        const StartResult result =
            ChildProcess::start(dir.filePath(QStringLiteral("missing.exe")), {});
        QVERIFY(!result.process);
        QCOMPARE(result.error, int(ERROR_FILE_NOT_FOUND));
    }
};

QTEST_GUILESS_MAIN(TestProcessLauncherWindows)
#include "test_process_launcher_windows.moc"
