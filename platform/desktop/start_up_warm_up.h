#pragma once

#include <thread>

// Work that showing the window waits for but that needs no window, done on threads of their own
// while the application connects to the display:
// - the system's font configuration, the largest single piece of work before the window
//   appears, which the first control with a text needs;
// - the connection to the session bus, which Qt's accessibility bridge opens as soon as a
//   control has a text, and which would otherwise hold up the window for as long as it takes
//   (where no bus runs, that is the bus library trying to launch one).
// A system with neither, as Windows, has nothing to make ready. Construct it in the main thread
// before anything else of Qt's runs.
class StartUpWarmUp {
public:
    StartUpWarmUp();
    ~StartUpWarmUp();
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

    // Returns once both are done. Reading the font configuration in two places at once would do
    // the work twice, so the window's first font waits for this.
    void wait();

private:
    std::thread m_fonts;
    std::thread m_bus;
};
