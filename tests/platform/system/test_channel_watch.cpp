#include "platform/system/channel_watch.h"
#include "platform/system/message_channel.h"

#include <QTest>
#include <memory>

// The watch on the program's end of the job server's channel: each arrival and the other end's
// closing are told from the event loop, without a thread waiting on the channel.
class TestChannelWatch : public QObject {
    Q_OBJECT
private slots:
    void tellsEachArrivalAndTheEnd() {
        const ChannelPair pair = OpenChannelPair();
        QCOMPARE(pair.error, 0);
        QByteArray arrived;
        bool ended = false;
        int calls = 0;
        std::unique_ptr<ChannelWatch> watch;
        watch = std::make_unique<ChannelWatch>(pair.ours, [&] {
            ++calls;
            arrived += ReadArrived(pair.ours, ended);
            // Gone at the end, as the job server's watch goes.
            if (ended)
                watch.reset();
        });

        QCOMPARE(SendOnChannel(pair.theirs, "1\n"), 0);
        QTRY_COMPARE(arrived, QByteArray("1\n"));
        QCOMPARE(SendOnChannel(pair.theirs, "2\n"), 0);
        QCOMPARE(SendOnChannel(pair.theirs, "3\n"), 0);
        QTRY_COMPARE(arrived, QByteArray("1\n2\n3\n"));
        QVERIFY(!ended);
        // Told once for each arrival at most: a watch that tells while nothing is there keeps
        // the program busy.
        QVERIFY2(calls <= 3, qPrintable(QString::number(calls)));

        CloseChannel(pair.theirs);
        QTRY_VERIFY(ended);
        QVERIFY(!watch);
        const int callsAtTheEnd = calls;
        // Nothing more is told once the watch is gone; a second channel's traffic, told by a
        // watch of its own, shows the event loop ran meanwhile.
        const ChannelPair other = OpenChannelPair();
        bool otherArrived = false;
        const ChannelWatch otherWatch(other.ours, [&] { otherArrived = true; });
        QCOMPARE(SendOnChannel(other.theirs, "x"), 0);
        QTRY_VERIFY(otherArrived);
        QCOMPARE(calls, callsAtTheEnd);
        CloseChannel(other.theirs);
        CloseChannel(other.ours);
        CloseChannel(pair.ours);
    }
};

QTEST_GUILESS_MAIN(TestChannelWatch)
#include "test_channel_watch.moc"
