#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

// Tells when the window system has destroyed a top-level window without asking it to close, as
// a tool that ends windows by force does: the window is gone, so the program that is nothing
// but that window must end as closing it would. Without such a window system nothing happens.
class WindowEndWatch : public QAbstractNativeEventFilter {
public:
    // Installs itself for as long as it lives; end is called once window is destroyed.
    WindowEndWatch(const QWidget& window, std::function<void()> end);
    ~WindowEndWatch() override;
    WindowEndWatch(const WindowEndWatch&) = delete;
    WindowEndWatch& operator=(const WindowEndWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& m_window;
    std::function<void()> m_end;
};
