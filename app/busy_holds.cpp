/*
 * Counts nested busy holds. Only the step from zero holds to one, and from one to zero, reaches
 * the show callback, and each Hold remembers whether it holds, so a repeat adds nothing.
 */
#include "app/busy_holds.h"

BusyHolds::BusyHolds(std::function<void(bool shown)> show) : m_show(std::move(show)) {}

void BusyHolds::take() {
    if (m_holds++ == 0)
        m_show(true);
}

void BusyHolds::letGo() {
    if (--m_holds == 0)
        m_show(false);
}

void BusyHolds::Hold::showBusy(bool busy) {
    if (busy == m_holding)
        return;
    m_holding = busy;
    if (busy)
        m_holds.take();
    else
        m_holds.letGo();
}
