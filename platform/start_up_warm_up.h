#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own, while the rest of the start-up
// (the display connection above all) goes on: it is the largest single piece of work before the
// window appears, and the first control with a text needs it.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once the configuration is read. Reading it in two places at once would do the
    // work twice, so the window's first font waits for this.
    void wait();

private:
    std::thread m_reader;
};
