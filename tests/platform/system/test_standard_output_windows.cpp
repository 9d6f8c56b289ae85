/*
 * Checks the command-line report on Windows by starting output_writer.exe, which sits next to the
 * test, with a line count. Through a pipe, the bytes must arrive exactly as Report builds them.
 * Into a closed pipe, the writer must end with exit code 1. Inside a console the test creates for
 * itself, WriteToStandardOutput must show the text on the screen, and the terminal and column
 * queries must report a console.
 */
#include "platform/system/process_launcher.h"
#include "platform/system/standard_output.h"

#include <QCoreApplication>
#include <QTest>
#include <fcntl.h>
#include <io.h>
// Win32's headers are more than moc can read.
#ifndef Q_MOC_RUN
#include <windows.h>
#endif

namespace {
QString Writer() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/output_writer.exe");
}

// Each line is UTF-8 text with non-ASCII characters, so a writer that converted to a code page
// would not match these bytes.
QByteArray Report(int lines) {
    QByteArray report;
    for (int i = 0; i < lines; ++i)
        report += QStringLiteral(u"clip %1 \u4e2d\u20ac\u2013.mp4: converted\n").arg(i).toUtf8();
    return report;
}

QByteArray ReadToEnd(int descriptor) {
    QByteArray bytes;
    char buffer[65536];
    // The loop stops when _read returns 0 at the end of the pipe or -1 on an error.
    for (int count; (count = ::_read(descriptor, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, count);
    return bytes;
}
} // namespace

// The command line's report on Windows: bytes as they are into a file or pipe, text into a
// console.
class TestStandardOutputWindows : public QObject {
    Q_OBJECT
private slots:
    // Many lines, so that the writer fills the pipe and must go on where each write stopped.
    void aPipeGetsTheUtf8Bytes() {
        int ends[2];
        // _O_NOINHERIT keeps both ends from the child, so the only write end it holds is the
        // handle given as its output.
        QCOMPARE(::_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT), 0);
        StartResult started =
            ChildProcess::start(Writer(), {QStringLiteral("20000")},
                                {.output = static_cast<SystemHandle>(::_get_osfhandle(ends[1]))});
        ::_close(ends[1]);
        QVERIFY(started.process);
        // The pipe is read to the end before waiting. Twenty thousand lines overflow the 4096-byte
        // pipe, so waiting first would leave the child blocked on a full pipe.
        const QByteArray bytes = ReadToEnd(ends[0]);
        ::_close(ends[0]);
        const ProcessStatus status = started.process->waitForEnd();
        QCOMPARE(status.number, 0);
        // Sizes are compared first, so a short or long result fails with two plain numbers before
        // the large byte comparison.
        QCOMPARE(bytes.size(), Report(20000).size());
        QCOMPARE(bytes, Report(20000));
    }

    // The null device passes the C runtime's test for a character device, but is no terminal.
    void theNullDeviceIsNoTerminal() {
        StartResult started = ChildProcess::start(Writer(), {QStringLiteral("3")});
        QVERIFY(started.process);
        QCOMPARE(started.process->waitForEnd().number, 0);
    }

    void aGoneReaderFailsTheWriteAndTheWriterRunsOn() {
        int ends[2];
        QCOMPARE(::_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT), 0);
        ::_close(ends[0]);
        StartResult started =
            ChildProcess::start(Writer(), {QStringLiteral("10")}, {.output = ends[1]});
        ::_close(ends[1]);
        QVERIFY(started.process);
        // Exit code 1, rather than a crash or a hang, is what the writer gives when its writes
        // fail.
        QCOMPARE(started.process->waitForEnd().number, 1);
    }

    // Into a console of the test's own, read back from its screen.
    void aConsoleShowsTheText() {
        ::FreeConsole();
        if (!::AllocConsole())
            QSKIP("No console can be made here.");
        const HANDLE console =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(console != INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // The carriage return probes whether the console takes output and leaves the cursor in
        // column 0 of the first row, where the read-back starts.
        if (!::WriteConsoleW(console, L"\r", 1, &written, nullptr))
            QSKIP("This console takes no output (Wine's console without a display).");
        // The previous handle is kept so that it can be put back after the test.
        const HANDLE before = ::GetStdHandle(STD_OUTPUT_HANDLE);
        QVERIFY(::SetStdHandle(STD_OUTPUT_HANDLE, console));
        const QString text = QStringLiteral(u"clip \u4e2d\u20ac\u2013\U0001F600.mp4");
        const QString failure = WriteToStandardOutput(text.toUtf8());
        const bool terminal = StandardOutputIsTerminal();
        const std::optional<int> columns = StandardOutputColumns();
        std::wstring shown(64, L'\0');
        DWORD read = 0;
        // text.size() counts UTF-16 units, so the emoji's surrogate pair takes two cells.
        const BOOL readBack = ::ReadConsoleOutputCharacterW(console, shown.data(),
                                                            DWORD(text.size()), COORD{0, 0}, &read);
        ::SetStdHandle(STD_OUTPUT_HANDLE, before);
        ::CloseHandle(console);
        ::FreeConsole();
        QCOMPARE(failure, QString());
        QVERIFY(terminal);
        QVERIFY(columns && *columns > 0);
        QVERIFY(readBack);
        // Only the read count of cells is compared, so the rest of the 64-character buffer plays
        // no part.
        QCOMPARE(QString::fromWCharArray(shown.data(), int(read)), text);
    }
};

QTEST_GUILESS_MAIN(TestStandardOutputWindows)
#include "test_standard_output_windows.moc"
