#include "convert/media/avi_file.h"
#include "support/command_line_run.h"
#include "support/held_stand_in.h"
#include "support/marker_files.h"
#include "support/stand_in_encoder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
enum class Stop { CtrlCOnce, CtrlCTwice, Kill, HangUp };

// The program started on a terminal of its own, as a person would start it.
struct TerminalRun {
    pid_t pid = -1;
    int terminal = -1;
    QByteArray screen;

    void start(const QString& program, const QStringList& arguments, const QString& home) {
        std::vector<QByteArray> encoded{QFile::encodeName(program)};
        for (const QString& argument : arguments)
            encoded.push_back(QFile::encodeName(argument));
        std::vector<char*> argv;
        for (QByteArray& text : encoded)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const QByteArray homeVariable = "HOME=" + QFile::encodeName(home);
        const QByteArray pathVariable = "PATH=" + qgetenv("PATH");
        char* environment[] = {const_cast<char*>(homeVariable.constData()),
                               const_cast<char*>(pathVariable.constData()), nullptr};
        winsize size{24, 100, 0, 0};
        pid = ::forkpty(&terminal, nullptr, nullptr, &size);
        if (pid == 0) {
            ::execve(argv[0], argv.data(), environment);
            ::_exit(127);
        }
        ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    }

    // Reads what the program has shown so far, so that it never waits on a full terminal.
    void read() {
        char chunk[4096];
        ssize_t count;
        while ((count = ::read(terminal, chunk, sizeof chunk)) > 0)
            screen.append(chunk, count);
    }

    // True once the program has shown text.
    bool waitForScreen(const QByteArray& text) {
        const QDeadlineTimer deadline(60000);
        while (!screen.contains(text) && !deadline.hasExpired()) {
            read();
            QTest::qWait(10);
        }
        return screen.contains(text);
    }

    // The program's wait status once it has ended, or -1 when it has not within the time.
    int waitForEnd() {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            read();
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return status;
            QTest::qWait(10);
        }
        return -1;
    }
};

} // namespace

class TestCommandLineStops : public QObject {
    Q_OBJECT
private slots:
    void stoppedRunsLeaveNoCutFileUnderAFinalName_data() {
        QTest::addColumn<int>("stop");
        QTest::newRow("Ctrl+C once") << int(Stop::CtrlCOnce);
        QTest::newRow("Ctrl+C twice") << int(Stop::CtrlCTwice);
        QTest::newRow("killed") << int(Stop::Kill);
        QTest::newRow("terminal closed") << int(Stop::HangUp);
    }
    void stoppedRunsLeaveNoCutFileUnderAFinalName() {
        QFETCH(int, stop);
        QTemporaryDir root;
        const QString programFolder = root.filePath(QStringLiteral("program"));
        const QString src = root.filePath(QStringLiteral("src"));
        const QString out = root.filePath(QStringLiteral("out"));
        for (const QString& folder : {src, out})
            QVERIFY(QDir().mkpath(folder));
        const QString program = CopyConverterInto(programFolder);
        QVERIFY(!program.isEmpty());
        const HeldStandIn held(root.filePath(QStringLiteral("marks")));
        held.holdAll();
        StandInEncoder encoder(programFolder + QStringLiteral("/mencoder"),
                               root.filePath(QStringLiteral("calls.log")),
                               held.behaviour(HeldStandIn::Progress::Told));
        QStringList sources;
        for (const QString& name :
             {QStringLiteral("a.mp4"), QStringLiteral("b.mp4"), QStringLiteral("c.mp4")}) {
            sources.append(src + QLatin1Char('/') + name);
            QFile file(sources.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An older file under a final name, which only a whole new one may replace.
        QFile older(out + QStringLiteral("/b.avi"));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();

        TerminalRun run;
        run.start(program,
                  QStringList{QStringLiteral("--convert"), QStringLiteral("--jobs"),
                              QStringLiteral("2"), QStringLiteral("--output-folder"), out} +
                      sources,
                  root.path());
        QVERIFY(run.pid > 0);
        QVERIFY(WaitForFiles(
            {held.started(QStringLiteral("a.mp4")), held.started(QStringLiteral("b.mp4"))}));

        switch (Stop(stop)) {
        case Stop::CtrlCOnce:
            QCOMPARE(::write(run.terminal, "\x03", 1), ssize_t(1));
            break;
        case Stop::CtrlCTwice:
            // Two at once would reach the program as one signal.
            QCOMPARE(::write(run.terminal, "\x03", 1), ssize_t(1));
            QVERIFY(run.waitForScreen("stopping"));
            QCOMPARE(::write(run.terminal, "\x03", 1), ssize_t(1));
            break;
        case Stop::Kill:
            ::kill(run.pid, SIGKILL);
            break;
        case Stop::HangUp:
            ::close(run.terminal);
            run.terminal = -1;
            break;
        }
        if (Stop(stop) != Stop::CtrlCOnce) {
            const int status = run.waitForEnd();
            QVERIFY(status != -1 && WIFSIGNALED(status));
        } else {
            // Asked once, the program waits for its running files before it ends.
            QVERIFY(run.waitForScreen("stopping"));
        }
        held.releaseAll();
        QVERIFY(
            WaitForFiles({held.done(QStringLiteral("a.mp4")), held.done(QStringLiteral("b.mp4"))}));

        const int status = Stop(stop) == Stop::CtrlCOnce ? run.waitForEnd() : 0;
        if (Stop(stop) == Stop::CtrlCOnce) {
            QVERIFY(status != -1 && WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 130);
            QVERIFY(run.screen.contains("2 converted, 0 failed, 1 not started"));
        }
        // Whoever is left, each running file is checked and takes its final name once its
        // encoder is done; nothing of the program's own is left.
        const auto outFiles = [&out] {
            return QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            outFiles(), (QStringList{QStringLiteral("a.avi"), QStringLiteral("b.avi")}), 60000);
        for (int i = 0; i < 2; ++i) {
            const QString output = out + QLatin1Char('/') + outFiles()[i];
            QVERIFY(CheckFileBytes(output, IsWholeAvi));
            QCOMPARE(TraceIn(output), QFile::encodeName(sources[i]));
        }
        QVERIFY(!QFile::exists(held.started(QStringLiteral("c.mp4"))));
        if (run.terminal >= 0)
            ::close(run.terminal);
    }

    // A kill of the job server itself is told as that, and not as the encoder's end: the encoder
    // was not touched. The file it was running fails, and nothing of it is left.
    void killedJobServerIsToldAsItsOwnEnd() {
        CommandLine command;
        const HeldStandIn held(command.folder(QStringLiteral("marks")));
        held.holdAll();
        const QString serverMark = held.marks() + QStringLiteral("/server");
        const QString program = command.programWithStandIn(
            QStringLiteral("echo $PPID > '%1'\n").arg(serverMark) + held.behaviour());
        const QString out = command.folder(QStringLiteral("out"));
        const QString source = command.folder(QStringLiteral("src")) + QStringLiteral("/a.mp4");
        TouchFile(source);
        QProcess process;
        command.prepare(process);
        process.start(program,
                      {QStringLiteral("--convert"), QStringLiteral("--jobs"), QStringLiteral("1"),
                       QStringLiteral("--output-folder"), out, source});
        QVERIFY(WaitForFiles({held.started(QStringLiteral("a.mp4"))}));
        QFile mark(serverMark);
        QVERIFY(mark.open(QIODevice::ReadOnly));
        const pid_t server = mark.readAll().trimmed().toInt();
        QVERIFY(server > 0 && server != process.processId());
        QCOMPARE(::kill(server, SIGKILL), 0);
        QVERIFY(process.waitForFinished(60000));
        // The encoder runs on without its server; let go, it finds its folder gone.
        held.releaseAll();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray report = process.readAllStandardOutput();
        QVERIFY2(report.startsWith("failed " + QFile::encodeName(source) +
                                   ": the job server was stopped by signal 9 (Killed)\n"),
                 report.constData());
        QVERIFY(WaitForFiles({held.done(QStringLiteral("a.mp4"))}));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCommandLineStops)
#include "test_command_line_stops.moc"
