#include "platform/desktop/window_end_watch.h"

#include <QWidget>
#include <QtTest>
#include <xcb/xcb.h>

// The window system's word that a window was destroyed, as the X server sends it.
class TestWindowEndWatch : public QObject {
    Q_OBJECT
private slots:
    void endsOnlyWhenItsOwnWindowIsDestroyed() {
        QWidget window;
        window.show();
        int ends = 0;
        WindowEndWatch watch(window, [&ends] { ++ends; });
        const auto destroyed = [&watch](xcb_window_t id, quint8 type) {
            xcb_destroy_notify_event_t event{};
            event.response_type = type;
            event.event = id;
            event.window = id;
            return watch.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
        };
        const auto own = static_cast<xcb_window_t>(window.winId());
        QVERIFY(!destroyed(own + 1, XCB_DESTROY_NOTIFY));
        QVERIFY(!destroyed(own, XCB_UNMAP_NOTIFY));
        QCOMPARE(ends, 0);
        // Sent by another client, the event carries the high bit.
        QVERIFY(!destroyed(own, XCB_DESTROY_NOTIFY | 0x80));
        QCOMPARE(ends, 1);
        QVERIFY(!watch.nativeEventFilter("windows_generic_MSG", nullptr, nullptr));
        QCOMPARE(ends, 1);
    }
};

QTEST_MAIN(TestWindowEndWatch)
#include "test_window_end_watch.moc"
