#include "platform/desktop/start_up_warm_up.h"

#include <QDBusConnection>
#include <QThread>
#include <fontconfig/fontconfig.h>

// Qt's font database starts with FcInit too, which then finds the configuration already loaded;
// the bridge asks for the session bus by the same call, which then finds it connected, or its
// absence settled.
StartUpWarmUp::StartUpWarmUp() : m_fonts([] { FcInit(); }) {
    // Qt takes the first thread that asks for its own thread object to be its main thread, so this
    // one asks before the bus thread can.
    QThread::currentThread();
    m_bus = std::thread([] { QDBusConnection::sessionBus(); });
}

StartUpWarmUp::~StartUpWarmUp() {
    wait();
}

void StartUpWarmUp::wait() {
    if (m_fonts.joinable())
        m_fonts.join();
    if (m_bus.joinable())
        m_bus.join();
}
