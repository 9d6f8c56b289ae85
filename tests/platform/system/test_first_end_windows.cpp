/*
 * Starts two echo peers, ends one of them, and checks that WaitForFirstEnd returns with that one
 * exited while the other still runs. The staying peer is then ended and waited for, so no child
 * outlives the test.
 */
#include "channel_peer_windows.h"
#include "platform/system/first_end.h"

#include <QTest>

// The wait for the first of two programs to end returns as that one ends, whichever it is.
class TestFirstEndWindows : public QObject {
    Q_OBJECT
private slots:
    void returnsAtTheFirstEnd_data() {
        QTest::addColumn<bool>("firstEndsFirst");
        QTest::newRow("the first") << true;
        QTest::newRow("the second") << false;
    }
    void returnsAtTheFirstEnd() {
        QFETCH(bool, firstEndsFirst);
        EchoPeer first;
        EchoPeer second;
        QVERIFY(first.started.process && second.started.process);
        // The rows choose which peer ends, so the ending program is tried in both argument
        // positions of WaitForFirstEnd.
        EchoPeer& ending = firstEndsFirst ? first : second;
        EchoPeer& staying = firstEndsFirst ? second : first;

        ending.end();
        WaitForFirstEnd(*first.started.process, *second.started.process);
        QCOMPARE(ending.started.process->readStatus().state, ProcessStatus::State::Exited);
        QVERIFY(staying.started.process->readStatus().running());

        staying.end();
        QCOMPARE(staying.started.process->waitForEnd().state, ProcessStatus::State::Exited);
    }
};

QTEST_GUILESS_MAIN(TestFirstEndWindows)
#include "test_first_end_windows.moc"
