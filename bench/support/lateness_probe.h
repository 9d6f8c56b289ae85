#pragma once

#include <QElapsedTimer>
#include <QTimer>

// A 10 ms timer that records how late its worst tick came: how long the window went without
// handling its events.
class LatenessProbe {
public:
    LatenessProbe();
    void start();
    // The worst lateness since start, in milliseconds, counting the time up to now.
    double stop();

private:
    static constexpr int IntervalMs = 10;
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    double m_worstGap = 0;
};
