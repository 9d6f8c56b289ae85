#include "platform/system/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// Long enough that yielding costs nothing measurable, short enough that the window stays fluid.
constexpr qint64 YieldIntervalMs = 10;
} // namespace

void PumpEvents() {
    QCoreApplication::processEvents();
}

void YieldToWindowEvents() {
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < YieldIntervalMs)
        return;
    PumpEvents();
    sinceLast.start();
}
