#pragma once

#include "platform/desktop/shell.h"

#include <QString>
#include <functional>

// The services that start-up and the samples button use, as plain functions so that the main
// window can take stand-ins for them. Those the desktop itself gives (opening an address, the
// desktop folder) are platform/desktop/shell's.

// A whole number from 1 to 100, drawn afresh from the time of day.
int DrawOneToHundred();
// The same draw from a given seed; equal seeds give equal numbers.
int DrawOneToHundredFromSeed(unsigned seed);
// The desktop folder followed by one separator; throws AppError when it cannot be resolved.
QString GetDesktopFolder(const std::function<QString()>& desktopFolder);
