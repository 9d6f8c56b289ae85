/*
 * Windows closing of a handle, skipping NoHandle.
 */
#include "platform/system/system_handle.h"

#include <windows.h>

void CloseSystemHandle(SystemHandle handle) {
    if (handle != NoHandle)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}
