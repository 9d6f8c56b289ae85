/*
 * Tests how a conversion batch works with the desktop session. While files convert, the batch
 * holds a sleep lock from logind. When the batch ends while another window is active, it sends a
 * notification and asks for attention. A one-line outcome text sums up the batch. WindowOnTestBus
 * connects the form's session to a private D-Bus bus where recording logind and notification
 * services answer. HeldEncoder pauses the batch on its first file so the lock can be checked
 * mid-batch. The whileShown prompt hook records the state at the moment the closing message
 * appears. Without any bus, a batch must still finish and log nothing.
 */
#include "app/batch_session.h"
#include "app/titles.h"
#include "filelist/file_list_model.h"
#include "support/dbus_program_session.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/held_encoder.h"
#include "support/logged_messages.h"
#include "support/session_services.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// A window whose list holds a file the stand-in encoder converts once the test lets it go, and
// a file that is gone, saving into a folder.
struct WindowWithTwoFiles : TestWindow {
    // The held encoder sits in the program folder as the encoder file and signals through the
    // "signals" work folder.
    WindowWithTwoFiles()
        : held(programFolder() + QStringLiteral("/mencoder"),
               workFolder(QStringLiteral("signals"))) {
        const QString videos = workFolder(QStringLiteral("videos"));
        // Only a.mp4 is created. gone.mp4 never exists and fails, so a full batch ends with 1
        // converted and 1 failed.
        QFile(videos + QStringLiteral("/a.mp4")).open(QIODevice::WriteOnly);
        form->fileList().add(videos + QStringLiteral("/a.mp4"));
        form->fileList().add(videos + QStringLiteral("/gone.mp4"));
        // Option1 and Text1 send the outputs into the "out" work folder, where
        // withoutBusesTheBatchRunsAsBefore looks for out/a.avi.
        Find<QRadioButton>(*form, "Option1")->setChecked(true);
        Find<QLineEdit>(*form, "Text1")->setText(workFolder(QStringLiteral("out")));
    }

    // The whole batch runs inside this click: the tests check its results as soon as start()
    // returns.
    void start() { Find<QPushButton>(*form, "PushButton2")->click(); }

    HeldEncoder held;
};

// The same window, its desktop session on a bus of the test's own with logind and the
// notification server standing by: the session's two buses are two connections to it.
struct WindowOnTestBus : WindowWithTwoFiles {
    WindowOnTestBus() {
        // The session reaches its system and session buses through these two named connections,
        // "system" and "session", both on the test's bus.
        form->services().desktopSession =
            ProgramDesktopSession([this] { return bus.connect(QStringLiteral("system")); },
                                  [this] { return bus.connect(QStringLiteral("session")); });
        // The services sit on a third connection, so the window's calls cross the bus. servedOn is
        // false if either service could not register, and each test checks it first.
        const QDBusConnection services = bus.connect(QStringLiteral("services"));
        servedOn = logind.serveOn(services) && notifications.serveOn(services);
    }

    // Returns once all the window sent has been handled by the services, and their answers by
    // the window.
    void roundTrip() {
        // Uses the connection names that the session's lambdas open, so it flushes the very
        // connections the window used.
        RecordingLogind::roundTripFrom(QDBusConnection(QStringLiteral("system")));
        RecordingNotifications::roundTripFrom(QDBusConnection(QStringLiteral("session")));
    }

    TestBus bus;
    RecordingLogind logind;
    RecordingNotifications notifications;
    bool servedOn = false;
};

// What stood when the closing message was shown.
struct AtTheEnd {
    // Set only by the hook when the "Done." message appears. The test checks shown before trusting
    // the other fields.
    bool shown = false;
    qsizetype notifications = 0;
    int attentionAsked = 0;
    // Starts true, so only a recorded release passes the lock check.
    bool lockHeld = true;
};
} // namespace

class TestBatchSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Where the program would find the user's buses, none runs.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session_bus_socket");
    }

    // QDBusConnection reuses a named connection that is still open, so each test must drop them
    // before the next test's bus is connected under the same names.
    void cleanup() {
        for (const char* name : {"system", "session", "services"})
            QDBusConnection::disconnectFromBus(QLatin1String(name));
    }

    void outcomeInOneLine_data() {
        QTest::addColumn<int>("handled");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("outcome");
        // handled counts every file and each failure is taken from it: 13 handled with 1 failed
        // reads "12 converted, 1 failed".
        QTest::newRow("some failed") << 13 << 1 << "12 converted, 1 failed";
        QTest::newRow("all converted") << 3 << 0 << "3 converted, 0 failed";
        QTest::newRow("all failed") << 2 << 2 << "0 converted, 2 failed";
    }
    void outcomeInOneLine() {
        QFETCH(int, handled);
        QFETCH(int, failed);
        QFETCH(QString, outcome);
        BatchReport report;
        report.handled = handled;
        // Only the number of failures matters to the outcome line; the paths and reasons are not
        // shown in it.
        for (int i = 0; i < failed; ++i)
            report.failed.append({QStringLiteral("/v/%1.mp4").arg(i), QStringLiteral("gone")});
        QCOMPARE(BatchOutcome(report), outcome);
    }

    void sleepIsHeldOffWhileFilesConvert_data() {
        QTest::addColumn<bool>("windowActive");
        QTest::newRow("the user in another window") << false;
        QTest::newRow("the user in this window") << true;
    }
    void sleepIsHeldOffWhileFilesConvert() {
        QFETCH(bool, windowActive);
        WindowOnTestBus window;
        QVERIFY(!window.bus.address().isEmpty() && window.servedOn);
        window.form->show();
        QWidget otherWindow;
        // In the false row the form is shown, but an empty widget of the test's own takes the
        // focus.
        QWidget* active = windowActive ? static_cast<QWidget*>(window.form.get()) : &otherWindow;
        active->show();
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));

        // Runs while a.mp4 is held: there must be exactly one inhibit call for sleep in block
        // mode, and lock 0 must be held.
        window.held.whileFirstFileWaits([&] {
            window.roundTrip();
            QCOMPARE(window.logind.calls.size(), 1);
            QCOMPARE(window.logind.calls.first().what, QStringLiteral("sleep"));
            QCOMPARE(window.logind.calls.first().who, QStringLiteral("Reelwright Converter"));
            QCOMPARE(window.logind.calls.first().mode, QStringLiteral("block"));
            QVERIFY(window.logind.lockHeld(0));
        });
        AtTheEnd atTheEnd;
        // The hook sees every prompt, but only the closing "Done." message records the state. It
        // runs a round trip first so every call sent so far is counted.
        window.prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
            if (!shown.text.startsWith(QStringLiteral("Done.")))
                return;
            window.roundTrip();
            atTheEnd = {true, window.notifications.calls.size(), window.attentionAsked,
                        window.logind.lockHeld(0)};
        };
        window.start();

        QVERIFY(window.held.ran());
        QVERIFY(atTheEnd.shown);
        // The one file that was gone is told in the closing message, as before.
        QVERIFY(window.prompts.messageTexts().last().contains(
            QStringLiteral("1 of 2 file(s) could not be converted")));
        // The lock is let go before the closing message waits for the user.
        QVERIFY(!atTheEnd.lockHeld);
        // The notice went out before the closing message, which waits for the user.
        QCOMPARE(atTheEnd.notifications, windowActive ? 0 : 1);
        // A notice and an attention request go out only when the form was not the active window.
        QCOMPARE(atTheEnd.attentionAsked, windowActive ? 0 : 1);
        // A later round trip adds no notice, so any notice was sent before the closing message.
        window.roundTrip();
        QCOMPARE(window.notifications.calls.size(), atTheEnd.notifications);
        if (!windowActive) {
            const RecordingNotifications::Call& notice = window.notifications.calls.first();
            QCOMPARE(notice.summary, QStringLiteral("Conversion finished"));
            // The notice body is the BatchOutcome line for 2 handled and 1 failed.
            QCOMPARE(notice.body, QStringLiteral("1 converted, 1 failed"));
            QCOMPARE(notice.hints.value(QStringLiteral("desktop-entry")).toString(),
                     DesktopEntryId);
        }
        // Still one inhibit call: the end of the batch takes no second lock.
        QCOMPARE(window.logind.calls.size(), 1);
    }

    void closingTheWindowLetsTheSystemSleep() {
        WindowOnTestBus window;
        QVERIFY(window.servedOn);
        window.held.whileFirstFileWaits([&] {
            window.roundTrip();
            QVERIFY(window.logind.lockHeld(0));
            // Closing the window ends the encoder process mid-file. The lock's release travels
            // over the bus, so QTRY polls for it.
            window.form->close();
            QVERIFY(window.processEnded);
            QTRY_VERIFY(!window.logind.lockHeld(0));
        });
        window.start();
        QVERIFY(window.held.ran());
    }

    void batchThatFindsNothingToDoAsksNothing() {
        WindowOnTestBus window;
        QVERIFY(window.servedOn);
        // With the list emptied, the batch takes no lock, sends no notice, asks no attention and
        // shows only "No files added.".
        window.form->fileList().clear();
        window.start();
        window.roundTrip();
        QVERIFY(window.logind.calls.isEmpty());
        QVERIFY(window.notifications.calls.isEmpty());
        QCOMPARE(window.prompts.messageTexts(), QStringList{QStringLiteral("No files added.")});
        QCOMPARE(window.attentionAsked, 0);
    }

    void withoutBusesTheBatchRunsAsBefore() {
        WindowWithTwoFiles window;
        // UserDesktopSession tries the addresses set in initTestCase, which lead nowhere.
        // releaseAll lets the encoder convert without pausing.
        window.form->services().desktopSession = UserDesktopSession();
        window.held.releaseAll();
        const LoggedMessages logged;
        window.start();
        QCOMPARE(window.prompts.messageTexts().size(), 1);
        QVERIFY(window.prompts.messageTexts().first().startsWith(QStringLiteral("Done.")));
        QVERIFY(QFileInfo::exists(window.root.filePath(QStringLiteral("out/a.avi"))));
        // The window, never shown, was not the active one.
        QCOMPARE(window.attentionAsked, 1);
        // A failed bus connection must not leave log messages behind; any that appear are printed
        // on failure.
        QVERIFY2(logged.messages().isEmpty(), qPrintable(logged.messages().join('\n')));
    }
};

QTEST_MAIN(TestBatchSession)
#include "test_batch_session.moc"
