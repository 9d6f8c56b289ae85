/*
 * Opens the desktop session over D-Bus, where each bus is fetched through its function only when a
 * request uses it.
 */
#include "platform/desktop/user_session.h"

#include "platform/desktop/dbus_session.h"

std::shared_ptr<DesktopSession> OpenUserDesktopSession(const SessionIdentity& identity) {
    return std::make_shared<DBusDesktopSession>(
        identity, [] { return QDBusConnection::systemBus(); },
        [] { return QDBusConnection::sessionBus(); });
}
