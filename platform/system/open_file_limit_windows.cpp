#include "platform/system/open_file_limit.h"

#include <climits>

// Windows has no limit on open files to raise: a process may hold far more handles than any
// number of encoders needs.
int FreeFileDescriptors() {
    return INT_MAX;
}
