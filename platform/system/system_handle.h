#pragma once

#include <QtGlobal>

// A file, pipe or process as the system hands it out: a descriptor on Linux, a handle on
// Windows. Both fit in a pointer-sized integer, and -1 is no valid one of either kind.
using SystemHandle = qintptr;
constexpr SystemHandle NoHandle = -1;

// Lets go of handle; NoHandle is let go of as nothing.
void CloseSystemHandle(SystemHandle handle);
