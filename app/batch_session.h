#pragma once

#include "convert/batch/batch_host.h"
#include "convert/batch/batch_report.h"

#include <QStringList>
#include <functional>
#include <memory>

class DesktopSession;
struct SessionIdentity;
class QWidget;

// Who the program is to the desktop session.
SessionIdentity ProgramSessionIdentity();

// The program's session on the user's own desktop.
std::shared_ptr<DesktopSession> UserDesktopSession();
// Asks the desktop to draw the user's attention to the window, as a blinking task bar entry.
void AskForAttention(QWidget* window);

// The outcome of a batch in one line: "12 converted, 1 failed".
QString BatchOutcome(const BatchReport& report);

// The window as a conversion batch sees it, with the desktop session told of the batch: the
// system is kept from suspending from the first file on, and a batch that ends while the user
// is in another window is told by a notification and by the window asking for attention, before
// the closing message waits for the user.
class BatchSession : public BatchHost {
public:
    // windowActive tells whether the user is in the window; alert asks for the user's attention.
    BatchSession(BatchHost& window, DesktopSession& session, std::function<bool()> windowActive,
                 std::function<void()> alert);
    ~BatchSession() override;
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    const QStringList& listedFiles() const override { return m_window.listedFiles(); }
    quint64 listRevision() const override { return m_window.listRevision(); }
    OutputChoice outputChoice() const override { return m_window.outputChoice(); }
    bool isBusy() const override { return m_window.isBusy(); }
    void showBusy(bool busy) override;
    ProgressSink& progress() override { return m_window.progress(); }
    void tell(const QString& text) override { m_window.tell(text); }
    // Lets the system suspend again, and tells the session when the window is not the active
    // one.
    void batchEnding(const BatchReport& report) override;

private:
    BatchHost& m_window;
    DesktopSession& m_session;
    std::function<bool()> m_windowActive;
    std::function<void()> m_alert;
    // Whether a file was reached, and with it the lock asked for.
    bool m_working = false;
};
