/*
 * Checks DBusDesktopSession against recording logind and notification services on a private
 * TestBus. Each test serves a RecordingLogind or RecordingNotifications on a connection named
 * "services" and builds the session with factories that open connections named "system" and
 * "session" on the same bus. Before the recorded calls are read, roundTripFrom on the matching
 * connection makes sure what the session sent has been handled. cleanup drops all three named
 * connections, because Qt keeps named connections in a registry and a later connectToBus with the
 * same name would get back one tied to a bus that is gone.
 */
#include "platform/desktop/dbus_session.h"
#include "support/logged_messages.h"
#include "support/session_services.h"

#include <QtTest>

namespace {
// The name, icon name and desktop entry the session sends, found again in logind's who and in the
// notification's app name, icon and desktop-entry hint.
const SessionIdentity Identity{QStringLiteral("Reelwright Converter"),
                               QStringLiteral("reelwright-converter"),
                               QStringLiteral("com.brindleco.ReelwrightConverter")};

// A session whose system and session bus are both the test's own bus, each under a connection
// of its own, as they would be two buses.
struct SessionOnTestBus {
    // The factories hold bus by reference, so the TestBus must outlive the session.
    explicit SessionOnTestBus(const TestBus& bus)
        : session(
              Identity, [&bus] { return bus.connect(QStringLiteral("system")); },
              [&bus] { return bus.connect(QStringLiteral("session")); }) {}

    // Looks up by name the connections the factories opened, without opening new ones.
    static QDBusConnection system() { return QDBusConnection(QStringLiteral("system")); }
    static QDBusConnection sessionBus() { return QDBusConnection(QStringLiteral("session")); }

    DBusDesktopSession session;
};

} // namespace

class TestDBusSession : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QDBusConnection::disconnectFromBus(QStringLiteral("system"));
        QDBusConnection::disconnectFromBus(QStringLiteral("session"));
        QDBusConnection::disconnectFromBus(QStringLiteral("services"));
    }

    // Calling preventSleep twice makes one call for "sleep" in "block" mode with the identity's
    // name and the given reason. allowSleep lets go of lock 0, and a later preventSleep makes a
    // second call that holds lock 1.
    void sleepIsHeldOffUntilAllowed() {
        TestBus bus;
        QVERIFY(!bus.address().isEmpty());
        RecordingLogind logind;
        QVERIFY(logind.serveOn(bus.connect(QStringLiteral("services"))));
        SessionOnTestBus session(bus);

        session.session.preventSleep(QStringLiteral("Converting video files"));
        // Asked again while held: one lock is enough.
        session.session.preventSleep(QStringLiteral("Converting video files"));
        // Lets logind handle what the session sent on the system connection before its calls are
        // counted.
        RecordingLogind::roundTripFrom(SessionOnTestBus::system());
        QCOMPARE(logind.calls.size(), 1);
        const RecordingLogind::Call& call = logind.calls.first();
        QCOMPARE(call.what, QStringLiteral("sleep"));
        QCOMPARE(call.who, QStringLiteral("Reelwright Converter"));
        QCOMPARE(call.why, QStringLiteral("Converting video files"));
        QCOMPARE(call.mode, QStringLiteral("block"));
        QVERIFY(logind.lockHeld(0));

        session.session.allowSleep();
        QVERIFY(!logind.lockHeld(0));

        // A later batch asks anew.
        session.session.preventSleep(QStringLiteral("Converting video files"));
        RecordingLogind::roundTripFrom(SessionOnTestBus::system());
        QCOMPARE(logind.calls.size(), 2);
        QVERIFY(logind.lockHeld(1));
    }

    // The request returns while logind still holds its answer, and takes the lock when the
    // answer comes: a request that waited for it would have given up before it came.
    void requestGoesOutWithoutWaitingForTheAnswer() {
        TestBus bus;
        RecordingLogind logind;
        QVERIFY(logind.serveOn(bus.connect(QStringLiteral("services"))));
        // logind records the call but keeps back its reply until answerHeldCalls, so the lock can
        // be held only once that reply arrives.
        logind.holdAnswers = true;
        SessionOnTestBus session(bus);

        session.session.preventSleep(QStringLiteral("Converting video files"));
        RecordingLogind::roundTripFrom(SessionOnTestBus::system());
        QCOMPARE(logind.calls.size(), 1);
        logind.answerHeldCalls();
        RecordingLogind::roundTripFrom(SessionOnTestBus::system());
        QVERIFY(logind.lockHeld(0));

        session.session.allowSleep();
        QVERIFY(!logind.lockHeld(0));
    }

    // allowSleep comes before the held reply, so when the granted lock arrives late the session
    // lets it go and logind ends with no lock held.
    void lockGrantedAfterItWasLetGoIsDropped() {
        TestBus bus;
        RecordingLogind logind;
        QVERIFY(logind.serveOn(bus.connect(QStringLiteral("services"))));
        logind.holdAnswers = true;
        SessionOnTestBus session(bus);

        session.session.preventSleep(QStringLiteral("Converting video files"));
        RecordingLogind::roundTripFrom(SessionOnTestBus::system());
        QCOMPARE(logind.calls.size(), 1);
        session.session.allowSleep();
        logind.answerHeldCalls();
        RecordingLogind::roundTripFrom(SessionOnTestBus::system());
        QVERIFY(!logind.lockHeld(0));
    }

    // Checks every field of the notification: replacesId 0, no actions, urgency sent as a byte of
    // value 1, and expireTimeout -1.
    void notificationTellsTheOutcome() {
        TestBus bus;
        RecordingNotifications notifications;
        QVERIFY(notifications.serveOn(bus.connect(QStringLiteral("services"))));
        SessionOnTestBus session(bus);

        session.session.notify(QStringLiteral("Conversion finished"),
                               QStringLiteral("12 converted, 1 failed"));
        RecordingNotifications::roundTripFrom(SessionOnTestBus::sessionBus());
        QCOMPARE(notifications.calls.size(), 1);
        const RecordingNotifications::Call& call = notifications.calls.first();
        QCOMPARE(call.appName, QStringLiteral("Reelwright Converter"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.appIcon, QStringLiteral("reelwright-converter"));
        QCOMPARE(call.summary, QStringLiteral("Conversion finished"));
        QCOMPARE(call.body, QStringLiteral("12 converted, 1 failed"));
        QVERIFY(call.actions.isEmpty());
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("com.brindleco.ReelwrightConverter"));
        QCOMPARE(call.hints.value(QStringLiteral("urgency")).typeId(), QMetaType::UChar);
        QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), 1);
        QCOMPARE(call.expireTimeout, -1);
        // Nothing waits for the notification's id, so none is asked for.
        QVERIFY(!call.replyWanted);
    }

    // Covers both ways services can be missing: a bus that cannot be reached, and a bus that runs
    // without the services.
    void withoutServicesNothingHappensAndNothingIsSaid_data() {
        QTest::addColumn<bool>("busRuns");
        QTest::newRow("no bus") << false;
        QTest::newRow("a bus without the services") << true;
    }
    void withoutServicesNothingHappensAndNothingIsSaid() {
        QFETCH(bool, busRuns);
        const TestBus bus;
        // Changing the address makes connecting fail, which gives the no-bus case without needing
        // a second bus.
        const QString address = busRuns ? bus.address() : bus.address() + QStringLiteral("-gone");
        DBusDesktopSession session(
            Identity,
            [&address] { return QDBusConnection::connectToBus(address, QStringLiteral("system")); },
            [&address] {
                return QDBusConnection::connectToBus(address, QStringLiteral("session"));
            });
        // Catches what gets logged; the check at the end requires it to stay empty, so a missing
        // bus or service is never reported.
        const LoggedMessages logged;
        session.preventSleep(QStringLiteral("Converting video files"));
        session.notify(QStringLiteral("Conversion finished"),
                       QStringLiteral("12 converted, 1 failed"));
        session.allowSleep();
        // The system connection is up only when the bus runs.
        QCOMPARE(SessionOnTestBus::system().isConnected(), busRuns);
        if (busRuns) {
            // Round trips let any reply or error from the absent services come back before the log
            // is checked.
            RecordingLogind::roundTripFrom(SessionOnTestBus::system());
            RecordingNotifications::roundTripFrom(SessionOnTestBus::sessionBus());
        }
        QVERIFY2(logged.messages().isEmpty(), qPrintable(logged.messages().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestDBusSession)
#include "test_dbus_session.moc"
