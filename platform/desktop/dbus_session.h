#pragma once

#include "platform/desktop/session.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <functional>
#include <optional>

// The desktop session over D-Bus. Sleep is held off by logind's "sleep" lock in block mode on
// the system bus: it works on every desktop that runs on systemd, where the desktop portal's
// lock depends on a desktop that implements it, and logind grants it to the user of an active
// session without asking; the call never allows interactive authorisation, so no password
// prompt can appear. The lock lasts while the descriptor logind hands out stays open, so it
// also ends with the process. Notifications go to org.freedesktop.Notifications on the session
// bus. Each bus is asked for at its first use; nothing waits for an answer.
class DBusDesktopSession : public DesktopSession {
public:
    using Bus = std::function<QDBusConnection()>;

    DBusDesktopSession(SessionIdentity identity, Bus systemBus, Bus sessionBus);

    void preventSleep(const QString& why) override;
    void allowSleep() override;
    void notify(const QString& summary, const QString& body) override;

    // How long a request may take before its answer no longer counts.
    static constexpr int AnswerTimeoutMs = 3000;

private:
    SessionIdentity m_identity;
    Bus m_systemBus;
    Bus m_sessionBus;
    bool m_sleepPrevented = false;
    // logind's answer, once it comes, carries the lock as a descriptor, which holds while the
    // answer is kept.
    std::optional<QDBusPendingCall> m_sleepLock;
};
