#include "platform/system/stop_signals.h"

#include <mutex>
#include <windows.h>

namespace {
class StopWatch : public QObject {
public:
    explicit StopWatch(std::function<void(int)> handler) : onStop(std::move(handler)) {}
    const std::function<void(int)> onStop;
};

// The handler runs on a thread of the system's own; the watch it posts to may be going away.
std::mutex WatchGuard;
StopWatch* CurrentWatch = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
    // A closed console is left to the system's own handler, which ends the program as a hang-up
    // does on Linux.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    const std::lock_guard lock(WatchGuard);
    if (!CurrentWatch)
        return FALSE;
    StopWatch* const watch = CurrentWatch;
    QMetaObject::invokeMethod(
        watch, [watch, event] { watch->onStop(int(event)); }, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

StopSignals::StopSignals(std::function<void(int)> onStop) {
    auto watch = std::make_unique<StopWatch>(std::move(onStop));
    {
        const std::lock_guard lock(WatchGuard);
        CurrentWatch = watch.get();
    }
    // Ctrl+C reaches a program started in a new process group only once it asks for it again,
    // as a Linux program catches an interrupt that it was started ignoring.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    if (!::SetConsoleCtrlHandler(OnConsoleEvent, TRUE)) {
        const std::lock_guard lock(WatchGuard);
        CurrentWatch = nullptr;
        return;
    }
    m_watch = std::move(watch);
}

StopSignals::~StopSignals() {
    if (!m_watch)
        return;
    ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    const std::lock_guard lock(WatchGuard);
    CurrentWatch = nullptr;
}

// The system's own handler ends a program on Ctrl+C or Ctrl+Break with this status.
void StopSignals::endAs(int) {
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}
