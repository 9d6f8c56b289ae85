#include "channel_peer_windows.h"
#include "platform/system/captured_output.h"

#include <QTest>

// The channel between the program and its job server, and the handles it passes along.
class TestMessageChannelWindows : public QObject {
    Q_OBJECT
private slots:
    // Each command reaches another program with a handle of its own to the capture, which it
    // writes into after the command came, and the answers come back on the same channel.
    void bytesAndHandlesReachAnotherProgram() {
        EchoPeer peer;
        QVERIFY2(peer.started.process, qPrintable(QString::number(peer.started.error)));
        CapturedOutput first = CapturedOutput::create();
        CapturedOutput second = CapturedOutput::create();
        QVERIFY(first.valid() && second.valid());

        QCOMPARE(SendOnChannel(peer.channel, "abcd", first.handle(), peer.started.process.get()),
                 0);
        QCOMPARE(SendOnChannel(peer.channel, "efgh", second.handle(), peer.started.process.get()),
                 0);
        QCOMPARE(ReceiveFromChannel(peer.channel, 10).bytes, QByteArray("done\ndone\n"));
        QCOMPARE(first.read(), QByteArray("got:abcd"));
        QCOMPARE(second.read(), QByteArray("got:efgh"));

        peer.end();
        const ProcessStatus status = peer.started.process->waitForEnd();
        QCOMPARE(status.state, ProcessStatus::State::Exited);
        QCOMPARE(status.number, 0);
    }

    // A handle comes with the read that takes the first byte sent with it, however the reads
    // cut the bytes.
    void handleComesWithItsFirstByte_data() {
        QTest::addColumn<QList<int>>("reads");
        QTest::addColumn<int>("readWithHandle");
        QTest::newRow("one read") << QList<int>{8} << 0;
        QTest::newRow("a read ending before it") << QList<int>{2, 6} << 1;
        QTest::newRow("a read taking its first byte") << QList<int>{3, 5} << 0;
        QTest::newRow("across the sends") << QList<int>{1, 4, 3} << 1;
    }
    void handleComesWithItsFirstByte() {
        QFETCH(QList<int>, reads);
        QFETCH(int, readWithHandle);
        const ChannelPair pair = OpenChannelPair();
        QCOMPARE(pair.error, 0);
        CapturedOutput capture = CapturedOutput::create();
        QCOMPARE(SendOnChannel(pair.ours, "ab"), 0);
        QCOMPARE(SendOnChannel(pair.ours, "cdef", capture.handle()), 0);
        QCOMPARE(SendOnChannel(pair.ours, "gh"), 0);

        QByteArray all;
        for (qsizetype read = 0; read < reads.size(); ++read) {
            const Received received = ReceiveFromChannel(pair.theirs, reads[read]);
            QCOMPARE(received.bytes.size(), reads[read]);
            all += received.bytes;
            QCOMPARE(received.handle != NoHandle, read == readWithHandle);
            if (received.handle != NoHandle) {
                // A handle of its own, which stays good after the sender's goes.
                QVERIFY(received.handle != capture.handle());
                WriteToCapture(received.handle, "x");
                CloseSystemHandle(received.handle);
            }
        }
        QCOMPARE(all, QByteArray("abcdefgh"));
        QCOMPARE(capture.read(), QByteArray("x"));
        CloseChannel(pair.ours);
        CloseChannel(pair.theirs);
    }

    // What came before the other end closed is read first; then the end shows, also to a
    // sender.
    void theEndShowsAfterWhatCameBefore() {
        const ChannelPair pair = OpenChannelPair();
        QCOMPARE(pair.error, 0);
        bool ended = false;
        QCOMPARE(ReadArrived(pair.ours, ended), QByteArray());
        QVERIFY(!ended);
        QCOMPARE(SendOnChannel(pair.theirs, "1\n"), 0);
        QCOMPARE(SendOnChannel(pair.theirs, "2\n"), 0);
        CloseChannel(pair.theirs);

        QByteArray arrived;
        for (int read = 0; read < 3 && !ended; ++read)
            arrived += ReadArrived(pair.ours, ended);
        QCOMPARE(arrived, QByteArray("1\n2\n"));
        QVERIFY(ended);
        QVERIFY(ReceiveFromChannel(pair.ours, 1).bytes.isEmpty());
        QVERIFY(SendOnChannel(pair.ours, "3\n") != 0);
        CloseChannel(pair.ours);
    }
};

QTEST_GUILESS_MAIN(TestMessageChannelWindows)
#include "test_message_channel_windows.moc"
