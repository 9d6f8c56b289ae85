#include "platform/desktop/dbus_session.h"

#include <QDBusMessage>
#include <QVariantMap>

DBusDesktopSession::DBusDesktopSession(SessionIdentity identity, Bus systemBus, Bus sessionBus)
    : m_identity(std::move(identity)), m_systemBus(std::move(systemBus)),
      m_sessionBus(std::move(sessionBus)) {}

void DBusDesktopSession::preventSleep(const QString& why) {
    if (m_sleepPrevented)
        return;
    m_sleepPrevented = true;
    const QDBusConnection bus = m_systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << m_identity.name << why << QStringLiteral("block");
    call.setInteractiveAuthorizationAllowed(false);
    m_sleepLock = bus.asyncCall(call, AnswerTimeoutMs);
}

void DBusDesktopSession::allowSleep() {
    m_sleepPrevented = false;
    // An answer still on its way is dropped, and its lock with it, as it arrives.
    m_sleepLock.reset();
}

void DBusDesktopSession::notify(const QString& summary, const QString& body) {
    const QDBusConnection bus = m_sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const QVariantMap hints = {{QStringLiteral("desktop-entry"), m_identity.desktopEntry},
                               // Normal urgency, as a byte.
                               {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    // No id to replace, no actions, and the server's own time on screen.
    call << m_identity.name << uint(0) << m_identity.icon << summary << body << QStringList()
         << hints << int(-1);
    // Nothing waits for the notification's id.
    bus.send(call);
}
