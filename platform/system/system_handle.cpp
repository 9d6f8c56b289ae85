/*
 * Linux closing of a descriptor, skipping NoHandle.
 */
#include "platform/system/system_handle.h"

#include <unistd.h>

void CloseSystemHandle(SystemHandle handle) {
    if (handle != NoHandle)
        ::close(static_cast<int>(handle));
}
