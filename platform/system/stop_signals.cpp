/*
 * A self-pipe carries each caught signal's number from the handler to a QSocketNotifier in the
 * event loop, which calls onStop once per byte read.
 */
#include "platform/system/stop_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Written by the signal handler, read by the event loop.
int StopSignalPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(StopSignalPipe[1], &number, 1);
    errno = saved;
}

bool CatchStopSignals() {
    // Non-blocking serves both ends: the handler never waits on a full pipe, and the drain loop
    // stops once the pipe is empty.
    if (::pipe2(StopSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}
} // namespace

StopSignals::StopSignals(std::function<void(int)> onStop) {
    if (!CatchStopSignals())
        return;
    auto watch = std::make_unique<QSocketNotifier>(StopSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(watch.get(), &QSocketNotifier::activated, [onStop = std::move(onStop)] {
        char number = 0;
        while (::read(StopSignalPipe[0], &number, 1) == 1)
            onStop(number);
    });
    m_watch = std::move(watch);
}

StopSignals::~StopSignals() = default;

void StopSignals::endAs(int signal) {
    // Restoring the default first makes the raised signal end the process instead of reaching
    // OnStopSignal again.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}
