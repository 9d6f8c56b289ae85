/*
 * Runs one pass of Qt's event processing over whatever events are pending.
 */
#include "platform/event_pump.h"

#include <QCoreApplication>

void PumpEvents() {
    QCoreApplication::processEvents();
}
