#pragma once

#include <QObject>
#include <functional>
#include <memory>

// Ctrl+C and termination requests during a run without a window. The system's handler only
// passes the request's number on; the event loop hands it to the caller, so that what a stop
// does runs as any other event does.
class StopSignals {
public:
    // Catches SIGINT and SIGTERM (on Windows, Ctrl+C and Ctrl+Break) from now on and calls onStop
    // with each one's number. Where they cannot be caught, they end the program as they would
    // have. A closed terminal or console still ends the program.
    explicit StopSignals(std::function<void(int)> onStop);
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    ~StopSignals();

    // Ends the program as the request would have ended it, had it not been caught.
    static void endAs(int signal);

private:
    // Receives the requests in the event loop.
    std::unique_ptr<QObject> m_watch;
};
