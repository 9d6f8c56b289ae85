#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>

// A message bus of the test's own: a real dbus-daemon that lets anyone own any name and starts
// no service on demand, so a name nobody owns stays unanswered. It ends with the object.
class TestBus {
public:
    TestBus();
    ~TestBus();
    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;

    // Empty when the daemon did not start.
    const QString& address() const { return m_address; }
    // A new connection of its own under the given name.
    QDBusConnection connect(const QString& name) const;

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

// logind's manager as far as the sleep lock goes: records every Inhibit call and hands out the
// write end of a pipe as the lock, keeping the read end to see when the caller lets go.
class RecordingLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    struct Call {
        QString what;
        QString who;
        QString why;
        QString mode;
        // The read end of the lock's pipe.
        int lockEnd = -1;
    };

    // Owns the name and the object on the connection; false when the bus refused.
    bool serveOn(QDBusConnection connection);
    ~RecordingLogind() override;

    QList<Call> calls;
    // While set, calls are recorded but their answers wait for answerHeldCalls().
    bool holdAnswers = false;
    void answerHeldCalls();

    // True while the lock handed out for a call is open somewhere.
    bool lockHeld(qsizetype call) const;

    // Returns once the service has answered all that the client sent it before, and the client
    // has handled all that came back, down to letting go of what it did not keep.
    static void roundTripFrom(const QDBusConnection& client);

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode);
    // Answered in turn after every call before it, as only a method of the service's own is.
    void Flush() {}

private:
    QDBusUnixFileDescriptor newLock(Call& call);

    struct HeldCall {
        QDBusMessage message;
        qsizetype call;
    };
    QList<HeldCall> m_heldCalls;
    QDBusConnection m_connection{QString()};
};

// The desktop's notification server: records every Notify call.
class RecordingNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        // Whether the caller asked for the answer.
        bool replyWanted = true;
    };

    bool serveOn(QDBusConnection connection);

    QList<Call> calls;

    // As for logind.
    static void roundTripFrom(const QDBusConnection& client);

public slots:
    void Flush() {}
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
};
