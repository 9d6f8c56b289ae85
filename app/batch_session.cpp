/*
 * Wraps the window's batch host so that a conversion batch also drives the desktop session. The
 * sleep lock is taken on the first busy call. It is released when the batch ends, or when the
 * wrapper is destroyed while a batch is still working. An ending the user cannot see is announced.
 */
#include "app/batch_session.h"

#include "app/titles.h"
#include "platform/desktop/user_session.h"
#include "platform/system/settings_store.h"

#include <QApplication>
#include <utility>

SessionIdentity ProgramSessionIdentity() {
    return {ShortTitleOf(ProductTitle), QStringLiteral("reelwright-converter"), DesktopEntryId};
}

std::shared_ptr<DesktopSession> UserDesktopSession() {
    return OpenUserDesktopSession(ProgramSessionIdentity());
}

void AskForAttention(QWidget* window) {
    QApplication::alert(window);
}

QString BatchOutcome(const BatchReport& report) {
    const qsizetype failed = report.failed.size();
    // Failed files count among the handled ones: 12 handled with 1 failure reads "11 converted, 1
    // failed".
    return QStringLiteral("%1 converted, %2 failed").arg(report.handled - failed).arg(failed);
}

BatchSession::BatchSession(BatchHost& window, DesktopSession& session,
                           std::function<bool()> windowActive, std::function<void()> alert)
    : m_window(window), m_session(session), m_windowActive(std::move(windowActive)),
      m_alert(std::move(alert)) {}

BatchSession::~BatchSession() {
    if (m_working)
        m_session.allowSleep();
}

void BatchSession::showBusy(bool busy) {
    if (busy && !m_working) {
        m_working = true;
        m_session.preventSleep(QStringLiteral("Converting video files"));
    }
    m_window.showBusy(busy);
}

void BatchSession::batchEnding(const BatchReport& report) {
    // std::exchange clears the flag and answers its old value, so a batch that never showed busy,
    // or a second ending, neither releases the lock again nor notifies.
    if (!std::exchange(m_working, false))
        return;
    m_session.allowSleep();
    if (!m_windowActive()) {
        m_session.notify(QStringLiteral("Conversion finished"), BatchOutcome(report));
        m_alert();
    }
}
