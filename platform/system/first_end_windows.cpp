#include "platform/system/first_end.h"
#include "platform/system/process_launcher.h"

#include <windows.h>

void WaitForFirstEnd(ChildProcess& one, ChildProcess& other) {
    // A process's handle is signalled once it has ended; the caller reads which one from there.
    const HANDLE ends[2] = {reinterpret_cast<HANDLE>(one.endHandle()),
                            reinterpret_cast<HANDLE>(other.endHandle())};
    ::WaitForMultipleObjects(2, ends, FALSE, INFINITE);
}
