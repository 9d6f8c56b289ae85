/*
 * Builds the program's desktop session on D-Bus from the program's session identity; the two bus
 * factories are moved in and not called here.
 */
#include "support/dbus_program_session.h"

#include "app/batch_session.h"
#include "platform/desktop/dbus_session.h"

#include <utility>

std::shared_ptr<DesktopSession> ProgramDesktopSession(std::function<QDBusConnection()> systemBus,
                                                      std::function<QDBusConnection()> sessionBus) {
    return std::make_shared<DBusDesktopSession>(ProgramSessionIdentity(), std::move(systemBus),
                                                std::move(sessionBus));
}
