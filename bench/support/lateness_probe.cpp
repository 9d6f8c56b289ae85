/*
 * Each tick records the gap since the previous tick, and stop returns the worst gap less the 10 ms
 * interval.
 */
#include "support/lateness_probe.h"

#include <algorithm>

LatenessProbe::LatenessProbe() {
    m_ticker.setInterval(IntervalMs);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] {
        m_worstGap = std::max(m_worstGap, double(m_sinceTick.nsecsElapsed()) / 1e6);
        m_sinceTick.start();
    });
}

void LatenessProbe::start() {
    m_worstGap = 0;
    m_ticker.start();
    m_sinceTick.start();
}

double LatenessProbe::stop() {
    // Includes the gap still open at stop, so a stall after the last tick counts; stopping after 4
    // ms gives 4 - 10, clamped to 0.
    m_worstGap = std::max(m_worstGap, double(m_sinceTick.nsecsElapsed()) / 1e6);
    m_ticker.stop();
    return std::max(0.0, m_worstGap - IntervalMs);
}
