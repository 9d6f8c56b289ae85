#include "platform/desktop/window_end_watch.h"

// On Windows only the thread that made a window can destroy it: a tool that ends a window from
// outside asks it to close, which the window handles as any close, or ends the whole process.
// A window cannot be gone while the program lives on, so there is nothing to watch.
WindowEndWatch::WindowEndWatch(const QWidget& window, std::function<void()> end)
    : m_window(window), m_end(std::move(end)) {}

WindowEndWatch::~WindowEndWatch() = default;

bool WindowEndWatch::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}
