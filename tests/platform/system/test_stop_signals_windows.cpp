#include "platform/system/stop_signals.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
// Win32's headers are more than moc can read.
#ifndef Q_MOC_RUN
#include <windows.h>
#endif

namespace {
// What reached the handler the test keeps beneath the program's own.
std::atomic<int> PassedOn{-1};

BOOL WINAPI Beneath(DWORD event) {
    PassedOn = int(event);
    return TRUE;
}
} // namespace

// Ctrl+C and Ctrl+Break at the console, raised by the test at its own console.
class TestStopSignalsWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A console of the test's own, whatever it was started with.
        ::FreeConsole();
        if (!::AllocConsole())
            QSKIP("No console can be made here.");
        QVERIFY(::SetConsoleCtrlHandler(Beneath, TRUE));
    }

    void aStopReachesTheEventLoop_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("Ctrl+C") << int(CTRL_C_EVENT);
        QTest::newRow("Ctrl+Break") << int(CTRL_BREAK_EVENT);
    }
    void aStopReachesTheEventLoop() {
        QFETCH(int, event);
        QList<int> stops;
        bool onTheLoopsThread = true;
        {
            const StopSignals stopSignals([&](int number) {
                stops.append(number);
                onTheLoopsThread = onTheLoopsThread && QThread::currentThread() == thread();
            });
            PassedOn = -1;
            if (!::GenerateConsoleCtrlEvent(DWORD(event), 0))
                QSKIP(qPrintable(QStringLiteral("The console raises no such event here (error %1).")
                                     .arg(::GetLastError())));
            QTRY_COMPARE(stops, QList<int>{event});
            QVERIFY(onTheLoopsThread);
            // Handled: nothing beneath sees it, and the program runs on.
            QCOMPARE(PassedOn.load(), -1);
        }
        // Gone with the object: the next one passes on, and nothing more is called.
        QVERIFY(::GenerateConsoleCtrlEvent(DWORD(event), 0));
        QTRY_COMPARE(PassedOn.load(), event);
        QCoreApplication::processEvents();
        QCOMPARE(stops, QList<int>{event});
    }
};

QTEST_GUILESS_MAIN(TestStopSignalsWindows)
#include "test_stop_signals_windows.moc"
