/*
 * Watches X11 events through a filter installed for the watch's lifetime, and calls end when a
 * destroy notice names the window.
 */
#include "platform/desktop/window_end_watch.h"

#include <QCoreApplication>
#include <QWidget>
#include <xcb/xcb.h>

WindowEndWatch::WindowEndWatch(const QWidget& window, std::function<void()> end)
    : m_window(window), m_end(std::move(end)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowEndWatch::~WindowEndWatch() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowEndWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off before the type is
    // compared.
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // A window not yet created has no native id to compare, and calling winId on it would create
    // one.
    if (m_window.testAttribute(Qt::WA_WState_Created) &&
        destroyed->window == static_cast<xcb_window_t>(m_window.winId()))
        m_end();
    return false;
}
