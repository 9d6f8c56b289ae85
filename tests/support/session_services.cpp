#include "support/session_services.h"

#include <QCoreApplication>
#include <QFile>
#include <poll.h>
#include <unistd.h>
#include <utility>

TestBus::TestBus() {
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:path=" +
        m_folder.filePath(QStringLiteral("socket")).toUtf8() +
        "</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
    config.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    // The daemon prints its address once it listens.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

TestBus::~TestBus() {
    m_daemon.terminate();
    m_daemon.waitForFinished(10000);
}

QDBusConnection TestBus::connect(const QString& name) const {
    return QDBusConnection::connectToBus(m_address, name);
}

namespace {
// The bus keeps the order of the messages between two connections, and a service answers its
// own methods in turn, so the answer to a flush comes after every answer before it. The
// client's pending answers are then handled, and the objects that carried them deleted. (A ping
// would not do: the bus library answers it at once, before the calls ahead of it.)
void RoundTrip(const QDBusConnection& client, const QString& service, const QString& path,
               const QString& interface) {
    client.call(QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Flush")),
                QDBus::BlockWithGui);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

bool RecordingLogind::serveOn(QDBusConnection connection) {
    m_connection = connection;
    return connection.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.login1"));
}

void RecordingLogind::roundTripFrom(const QDBusConnection& client) {
    RoundTrip(client, QStringLiteral("org.freedesktop.login1"),
              QStringLiteral("/org/freedesktop/login1"),
              QStringLiteral("org.freedesktop.login1.Manager"));
}

RecordingLogind::~RecordingLogind() {
    for (const Call& call : calls)
        ::close(call.lockEnd);
}

QDBusUnixFileDescriptor RecordingLogind::Inhibit(const QString& what, const QString& who,
                                                 const QString& why, const QString& mode) {
    calls.append({what, who, why, mode});
    if (holdAnswers) {
        setDelayedReply(true);
        m_heldCalls.append({message(), calls.size() - 1});
        return {};
    }
    return newLock(calls.last());
}

void RecordingLogind::answerHeldCalls() {
    for (const HeldCall& held : std::exchange(m_heldCalls, {}))
        m_connection.send(held.message.createReply(QVariant::fromValue(newLock(calls[held.call]))));
}

QDBusUnixFileDescriptor RecordingLogind::newLock(Call& call) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    call.lockEnd = ends[0];
    // The descriptor keeps a copy of its own; the caller's copy is then the only write end.
    const QDBusUnixFileDescriptor lock(ends[1]);
    ::close(ends[1]);
    return lock;
}

bool RecordingLogind::lockHeld(qsizetype call) const {
    pollfd end{calls.at(call).lockEnd, POLLIN, 0};
    // The read end reports the pipe's end once no write end is left open.
    return end.fd >= 0 && ::poll(&end, 1, 0) == 0;
}

bool RecordingNotifications::serveOn(QDBusConnection connection) {
    return connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

void RecordingNotifications::roundTripFrom(const QDBusConnection& client) {
    RoundTrip(client, QStringLiteral("org.freedesktop.Notifications"),
              QStringLiteral("/org/freedesktop/Notifications"),
              QStringLiteral("org.freedesktop.Notifications"));
}

uint RecordingNotifications::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int expireTimeout) {
    calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout,
                  message().isReplyRequired()});
    return static_cast<uint>(calls.size());
}
