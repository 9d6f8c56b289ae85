/*
 * Tests starting a copy of this program on Windows and talking to it over a channel. main() checks
 * for the hidden copy argument before any Qt set-up. A copy only echoes on its standard input and
 * returns that result as its exit code; an ordinary start runs the Qt tests. The second test
 * checks that ordinary argument lists are never taken for a copy.
 */
#include "channel_peer_windows.h"
#include "platform/program_copy.h"

#include <QTest>

// A copy of this program on Windows is the program's own file started again: this test is the
// program, and its main() runs the copy's body when started as one.
class TestProgramCopyWindows : public QObject {
    Q_OBJECT
private slots:
    void theCopyRunsTheBodyOnItsInput() {
        const ChannelPair pair = OpenChannelPair();
        QCOMPARE(pair.error, 0);
        StartResult copy =
            StartProgramCopy([] { QFAIL("the body runs in the copy, not here"); }, pair.theirs);
        CloseChannel(pair.theirs);
        QVERIFY2(copy.process, qPrintable(QString::number(copy.error)));

        CapturedOutput capture = CapturedOutput::create();
        // Sends "abcd" together with the capture's handle and the copy's process; 0 means it went
        // through.
        QCOMPARE(SendOnChannel(pair.ours, "abcd", capture.handle(), copy.process.get()), 0);
        // Reads exactly five bytes, the length of "done\n", which the copy answers once it has
        // written "got:abcd" to the captured output.
        QCOMPARE(ReceiveFromChannel(pair.ours, 5).bytes, QByteArray("done\n"));
        QCOMPARE(capture.read(), QByteArray("got:abcd"));
        CloseChannel(pair.ours);
        // The copy must exit normally with 0 once our end of the channel is closed.
        const ProcessStatus status = copy.process->waitForEnd();
        QCOMPARE(status.state, ProcessStatus::State::Exited);
        QCOMPARE(status.number, 0);
    }

    void onlyTheHiddenArgumentMakesACopy_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::newRow("none") << QList<QByteArray>{"program.exe"};
        QTest::newRow("a path") << QList<QByteArray>{"program.exe", "clip.mp4"};
        QTest::newRow("an option") << QList<QByteArray>{"program.exe", "--convert"};
    }
    void onlyTheHiddenArgumentMakesACopy() {
        QFETCH(QList<QByteArray>, arguments);
        // argv points into the QByteArrays held in arguments, which is looped over by reference
        // and outlives the call.
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        QVERIFY(!StartedAsProgramCopy(static_cast<int>(argv.size()), argv.data()));
    }
};

int main(int argc, char** argv) {
    if (StartedAsProgramCopy(argc, argv))
        return EchoOnChannel(StandardInputHandle());
    QCoreApplication application(argc, argv);
    TestProgramCopyWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_program_copy_windows.moc"
