#include "platform/desktop/user_session.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <windows.h>

namespace {
// The desktop session on Windows. Sleep is held off by a power request, which carries the
// reason the system shows to whoever asks what keeps it awake, and ends with the process.
// Notifications are the notification area's balloons, from an icon of the program's that
// appears there with its first notification; where there is no notification area nothing
// is shown.
class WindowsDesktopSession : public DesktopSession {
public:
    explicit WindowsDesktopSession(SessionIdentity identity) : m_identity(std::move(identity)) {}
    ~WindowsDesktopSession() override {
        if (m_powerRequest != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_powerRequest);
    }
    WindowsDesktopSession(const WindowsDesktopSession&) = delete;
    WindowsDesktopSession& operator=(const WindowsDesktopSession&) = delete;

    void preventSleep(const QString& why) override {
        if (m_sleepPrevented)
            return;
        m_sleepPrevented = true;
        if (m_powerRequest == INVALID_HANDLE_VALUE) {
            std::wstring reason = why.toStdWString();
            REASON_CONTEXT context{};
            context.Version = POWER_REQUEST_CONTEXT_VERSION;
            context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
            context.Reason.SimpleReasonString = reason.data();
            m_powerRequest = ::PowerCreateRequest(&context);
        }
        if (m_powerRequest != INVALID_HANDLE_VALUE)
            ::PowerSetRequest(m_powerRequest, PowerRequestSystemRequired);
    }

    void allowSleep() override {
        if (!m_sleepPrevented)
            return;
        m_sleepPrevented = false;
        if (m_powerRequest != INVALID_HANDLE_VALUE)
            ::PowerClearRequest(m_powerRequest, PowerRequestSystemRequired);
    }

    void notify(const QString& summary, const QString& body) override {
        if (!QSystemTrayIcon::isSystemTrayAvailable() || QApplication::windowIcon().isNull())
            return;
        if (!m_trayIcon) {
            m_trayIcon = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
            m_trayIcon->setToolTip(m_identity.name);
            m_trayIcon->show();
        }
        m_trayIcon->showMessage(summary, body, QSystemTrayIcon::Information);
    }

private:
    SessionIdentity m_identity;
    bool m_sleepPrevented = false;
    // Made at the first request and kept: the reason stays the first one given.
    HANDLE m_powerRequest = INVALID_HANDLE_VALUE;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};
} // namespace

std::shared_ptr<DesktopSession> OpenUserDesktopSession(const SessionIdentity& identity) {
    return std::make_shared<WindowsDesktopSession>(identity);
}
