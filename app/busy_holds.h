#pragma once

#include "common/command_context.h"

#include <functional>

// The holds on the window's busy sign. A command can run inside another one's wait (a folder
// scan during a batch, a batch during a scan), so the sign goes up with the first hold and comes
// down only with the last: a command that ends must not take the sign from one still working.
class BusyHolds {
public:
    // Told when the sign goes up (true) and when the last hold is let go (false).
    explicit BusyHolds(std::function<void(bool shown)> show);

    bool held() const { return m_holds > 0; }

    // One command's hold. Showing it again, as a batch does for every file, adds no hold.
    class Hold : public BusySign {
    public:
        explicit Hold(BusyHolds& holds) : m_holds(holds) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        bool isBusy() const override { return m_holds.held(); }
        void showBusy(bool busy) override;

    private:
        BusyHolds& m_holds;
        bool m_holding = false;
    };

private:
    void take();
    void letGo();

    int m_holds = 0;
    std::function<void(bool)> m_show;
};
