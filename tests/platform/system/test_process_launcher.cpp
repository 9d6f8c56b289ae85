/*
 * Tests ChildProcess on Unix. It covers starting a program directly with its arguments as given,
 * what the child inherits, exact exit statuses, signal dispositions, collection of dropped
 * children, output captured into a CapturedOutput, and process groups. Most programs are shell
 * scripts written by WriteShellScript into a QTemporaryDir. They record what they saw into files
 * the test reads afterwards, or they wait on a gate file or named pipe so the test decides when
 * they go on. /proc is read to see a child's open handles, its current command and its state.
 */
#include "platform/system/captured_output.h"
#include "platform/system/process_launcher.h"
#include "support/marker_files.h"
#include "support/shell_script.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty for a file that cannot be opened, as for the /proc entry of a process that is gone.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The state letter of a process in /proc ('Z' for a zombie), or 0 when it is gone.
char ProcState(pid_t pid) {
    // The command name in /proc/<pid>/stat sits in parentheses and may itself hold spaces or ')',
    // so the state is taken two characters after the last ')': for "123 (sh) S 1 ..." that gives
    // 'S'.
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || close + 2 >= stat.size() ? 0 : stat[close + 2];
}
} // namespace

class TestProcessLauncher : public QObject {
    Q_OBJECT
private slots:
    void startFailureGivesTheSystemError_data() {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<int>("error");
        QTest::newRow("missing program") << QByteArray() << ENOENT;
        // The system's own errno from the start comes back: ENOENT for a missing file, EACCES for
        // one without the execute bit.
        QTest::newRow("not executable") << QByteArray("plain") << EACCES;
    }
    void startFailureGivesTheSystemError() {
        QFETCH(QByteArray, setup);
        QFETCH(int, error);
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("program"));
        // Only the "plain" row writes the file, and the file is left without the execute bit.
        if (!setup.isEmpty()) {
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
        }
        const StartResult result = ChildProcess::start(program, {});
        QVERIFY(!result.process);
        QCOMPARE(result.error, error);
    }

    void argumentsArriveUntouchedWithoutAShell() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("arguments"));
        const QString program = WriteShellScript(
            folder.filePath(QStringLiteral("program")),
            "for a in \"$@\"; do printf '%s|' \"$a\"; done > '" + record.toUtf8() + "'");
        // The arguments hold characters a shell would treat as quoting, expansion, globbing,
        // command separators or an option, plus a non-ASCII word and an empty string; the script
        // writes each followed by '|', so the empty one shows as "||".
        const QStringList arguments = {QStringLiteral("two words"),
                                       QStringLiteral("it's \"quoted\""),
                                       QStringLiteral("$HOME `id` $(id)"),
                                       QStringLiteral("a;b && c | d > e"),
                                       QStringLiteral("*"),
                                       QStringLiteral("café"),
                                       QString(),
                                       QStringLiteral("-o")};
        StartResult started = ChildProcess::start(program, arguments);
        QVERIFY(started.process);
        QCOMPARE(started.process->waitForEnd().state, ProcessStatus::State::Exited);
        QCOMPARE(QString::fromUtf8(ReadAll(record)), arguments.join(QLatin1Char('|')) + '|');
    }

    void inheritsFolderAndEnvironmentWithStreamsDiscarded() {
        QTemporaryDir folder;
        const QString record = folder.filePath(QStringLiteral("record"));
        const QString program =
            WriteShellScript(folder.filePath(QStringLiteral("program")),
                             "{ pwd; printf '%s\\n' \"$REEL_LAUNCH_PROBE\"; } > '" +
                                 record.toUtf8() + "'\nexec sleep 1");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        qputenv("REEL_LAUNCH_PROBE", "inherited value");
        // A handle of ours that is not closed on exec of its own.
        const int ours = ::open("/dev/zero", O_RDONLY);
        // The current folder and the variable are changed only around the start and restored right
        // after, so the record shows what the child took over at start.
        StartResult started = ChildProcess::start(program, {});
        ::close(ours);
        QDir::setCurrent(previous);
        qunsetenv("REEL_LAUNCH_PROBE");
        QVERIFY(started.process);
        const pid_t pid = started.process->pid();

        // The script ends by exec'ing sleep, so once comm reads "sleep" the record is written and
        // the handles seen are the ones sleep holds.
        QTRY_COMPARE_WITH_TIMEOUT(ReadAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed(),
                                  QByteArray("sleep"), 10000);
        const QDir handles(QStringLiteral("/proc/%1/fd").arg(pid));
        QCOMPARE(
            handles.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        // With no output given, all three standard streams point at /dev/null.
        for (const QString& handle :
             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
            QCOMPARE(QFileInfo(handles.filePath(handle)).symLinkTarget(),
                     QStringLiteral("/dev/null"));

        QCOMPARE(started.process->waitForEnd().state, ProcessStatus::State::Exited);
        QCOMPARE(QString::fromUtf8(ReadAll(record)),
                 QDir(folder.path()).canonicalPath() + QStringLiteral("\ninherited value\n"));
    }

    void exitStatusIsExact_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("number");
        const int exited = int(ProcessStatus::State::Exited);
        const int signalled = int(ProcessStatus::State::Signalled);
        QTest::newRow("success") << QByteArray("exit 0") << exited << 0;
        QTest::newRow("failure code") << QByteArray("exit 3") << exited << 3;
        // Exit statuses have eight bits here; the point is that no status reads as running.
        QTest::newRow("exit 259") << QByteArray("exit 259") << exited << 3;
        QTest::newRow("exit 255") << QByteArray("exit 255") << exited << 255;
        // For a signalled end, number holds the signal rather than an exit code.
        QTest::newRow("killed") << QByteArray("kill -KILL $$") << signalled << SIGKILL;
        QTest::newRow("terminated") << QByteArray("kill -TERM $$") << signalled << SIGTERM;
    }
    void exitStatusIsExact() {
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(int, number);
        QTemporaryDir folder;
        StartResult started = ChildProcess::start(
            WriteShellScript(folder.filePath(QStringLiteral("program")), body), {});
        QVERIFY(started.process);
        const ProcessStatus status = started.process->waitForEnd();
        QCOMPARE(int(status.state), state);
        QCOMPARE(status.number, number);
        // Once seen, the end stays known.
        QCOMPARE(int(started.process->readStatus().state), state);
    }

    void ignoredSignalsAreNotPassedOn() {
        QTemporaryDir folder;
        const QString program =
            WriteShellScript(folder.filePath(QStringLiteral("program")), "kill -TERM $$; exit 0");
        // SIGTERM is ignored only around the start; the child still dies of its own TERM, so the
        // launcher does not hand the ignored disposition on to it.
        const auto previous = std::signal(SIGTERM, SIG_IGN);
        StartResult started = ChildProcess::start(program, {});
        std::signal(SIGTERM, previous);
        QVERIFY(started.process);
        QCOMPARE(int(started.process->waitForEnd().state), int(ProcessStatus::State::Signalled));
    }

    void exitStatusIsReadWhenStartedWithChildEndsIgnored() {
        // Some launchers start programs with this signal ignored; the system would then reap
        // every child itself and no exit status could be read.
        const auto previous = std::signal(SIGCHLD, SIG_IGN);
        QTemporaryDir folder;
        StartResult started = ChildProcess::start(
            WriteShellScript(folder.filePath(QStringLiteral("program")), "exit 3"), {});
        QVERIFY(started.process);
        const ProcessStatus status = started.process->waitForEnd();
        // Restored only after waitForEnd, so the wait itself runs while the signal is ignored.
        std::signal(SIGCHLD, previous);
        QCOMPARE(int(status.state), int(ProcessStatus::State::Exited));
        QCOMPARE(status.number, 3);
    }

    void droppedProcessRunsOnAndIsCollected() {
        QTemporaryDir folder;
        // The program waits until the test lets it go on, once its process has been dropped.
        // The limit only keeps a broken test from leaving it waiting for ever.
        const QString gate = folder.filePath(QStringLiteral("go"));
        const QString marker = folder.filePath(QStringLiteral("finished"));
        const QString program = WriteShellScript(
            folder.filePath(QStringLiteral("program")),
            QStringLiteral(
                "i=0; while [ ! -e '%1' ] && [ $i -lt 3000 ]; do sleep 0.02; i=$((i+1)); "
                "done\ntouch '%2'\n")
                .arg(gate, marker)
                .toUtf8());
        // The StartResult leaves scope at the end of the block, which drops the ChildProcess while
        // the script is still waiting on the gate.
        pid_t pid = 0;
        {
            StartResult started = ChildProcess::start(program, {});
            QVERIFY(started.process);
            pid = started.process->pid();
        }
        // The gate is made only after the drop, so the drop cannot have waited for the program to
        // end.
        TouchFile(gate);
        // Nothing stopped it: it runs to its own end.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        // 'Z' shows the child has ended but has not been collected yet.
        QTRY_COMPARE_WITH_TIMEOUT(ProcState(pid), 'Z', 10000);
        // The next start collects it, so no zombie is left behind.
        StartResult next = ChildProcess::start(QStringLiteral("/bin/true"), {});
        QVERIFY(next.process);
        // Once the next start has returned, the old pid is already gone from /proc.
        QCOMPARE(ProcState(pid), char(0));
        next.process->waitForEnd();
    }

    void capturedOutputArrivesWholeInPieces() {
        QTemporaryDir folder;
        // The program writes half its output, then waits for the test to read that half before
        // it writes the rest, so that reads meet the output both in the middle and at its end.
        const QString gate = folder.filePath(QStringLiteral("gate"));
        // A named pipe as the gate: the script's read blocks on opening it until the test opens it
        // for writing.
        QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
        const QString program = WriteShellScript(
            folder.filePath(QStringLiteral("program")),
            "i=0; while [ $i -lt 6000 ]; do printf 'Pos: %04d (%d%%)\\r' $i $((i / 60)); "
            "[ $i = 2999 ] && read x < '" +
                gate.toUtf8() + "'; i=$((i+1)); done; echo >&2 'error stream'; printf 'last\\n'");
        CapturedOutput capture = CapturedOutput::create();
        StartResult started = ChildProcess::start(program, {}, {.output = capture.handle()});
        QVERIFY(started.process);
        ChildProcess& child = *started.process;
        QByteArray output;
        const QDeadlineTimer deadline(30000);
        // Polls the capture every 10 ms until the first half's last line is in, or 30 seconds
        // pass.
        while (!output.endsWith("Pos: 2999 (49%)\r") && !deadline.hasExpired()) {
            output += capture.read();
            QThread::msleep(10);
        }
        QVERIFY(output.endsWith("Pos: 2999 (49%)\r"));
        QFile release(gate);
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.write("go\n");
        release.close();
        QCOMPARE(child.waitForEnd().state, ProcessStatus::State::Exited);
        output += capture.read();
        QVERIFY(output.startsWith("Pos: 0000 (0%)\rPos: 0001 (0%)\r"));
        QVERIFY(output.endsWith("Pos: 5999 (99%)\rlast\n"));
        // One carriage return per Pos line: 6000 means none were lost or doubled between reads.
        QCOMPARE(output.count('\r'), 6000);
        // Only standard output goes into the capture; the error stream does not.
        QVERIFY(!output.contains("error stream"));
        // A read after everything has been taken gives nothing.
        QCOMPARE(capture.read(), QByteArray());
    }

    // A program whose output is captured must not die of our death: no pipe breaks under it.
    void programWritesOnAfterItsReaderIsGone() {
        QTemporaryDir folder;
        const QString gate = folder.filePath(QStringLiteral("gate"));
        const QString finished = folder.filePath(QStringLiteral("finished"));
        QVERIFY(::mkfifo(QFile::encodeName(gate).constData(), 0600) == 0);
        const QString program = WriteShellScript(
            folder.filePath(QStringLiteral("program")),
            "read x < '" + gate.toUtf8() +
                "'; i=0; while [ $i -lt 2000 ]; do printf 'Pos: %04d\\r' $i; i=$((i+1)); done; "
                "echo whole > '" +
                finished.toUtf8() + ".new' && mv '" + finished.toUtf8() + ".new' '" +
                finished.toUtf8() + "'");
        {
            // Both the capture and the process are dropped at the end of this block, before the
            // gate lets the program write anything.
            CapturedOutput capture = CapturedOutput::create();
            StartResult started = ChildProcess::start(
                program, {}, {.ownProcessGroup = true, .output = capture.handle()});
            QVERIFY(started.process);
        }
        QFile release(gate);
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.write("go\n");
        release.close();
        const QDeadlineTimer deadline(30000);
        // The script writes finished.new and then renames it, so the file appears only with its
        // whole content.
        while (!QFile::exists(finished) && !deadline.hasExpired())
            QTest::qWait(10);
        // "whole" shows the script got through all 2000 writes after the capture was gone.
        QCOMPARE(ReadAll(finished), QByteArray("whole\n"));
    }

    void ownProcessGroupIsTheProgramsOwn_data() {
        QTest::addColumn<bool>("ownGroup");
        QTest::newRow("own group") << true;
        QTest::newRow("our group") << false;
    }
    void ownProcessGroupIsTheProgramsOwn() {
        QFETCH(bool, ownGroup);
        StartResult started = ChildProcess::start(
            QStringLiteral("/bin/sleep"), {QStringLiteral("5")}, {.ownProcessGroup = ownGroup});
        QVERIFY(started.process);
        const pid_t pid = started.process->pid();
        // In a group of its own the child leads it, so the group id equals its pid; otherwise it
        // shares the test's group.
        QCOMPARE(::getpgid(pid), ownGroup ? pid : ::getpgrp());
        ::kill(pid, SIGKILL);
        // Killed with SIGKILL, so the status is Signalled in both rows.
        QCOMPARE(int(started.process->waitForEnd().state), int(ProcessStatus::State::Signalled));
    }
};

QTEST_MAIN(TestProcessLauncher)
#include "test_process_launcher.moc"
