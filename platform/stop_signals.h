#pragma once

#include <QSocketNotifier>
#include <functional>
#include <optional>

// Ctrl+C and termination requests during a run without a window. The signal handler only
// writes the signal's number; the event loop reads it and hands it on, so that what a stop does
// runs as any other event does.
class StopSignals {
public:
    // Catches SIGINT and SIGTERM from now on and calls onStop with each one's number. Where they
    // cannot be caught, they end the program as they would have.
    explicit StopSignals(std::function<void(int)> onStop);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Ends the program as the signal would have ended it, had it not been caught.
    static void endAs(int signal);

private:
    std::optional<QSocketNotifier> m_watch;
};
