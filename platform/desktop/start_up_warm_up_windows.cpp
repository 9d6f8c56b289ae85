#include "platform/desktop/start_up_warm_up.h"

// Windows has no font configuration to read ahead (Qt asks the system's font service as each
// font is needed) and no session bus: nothing is started, and waiting returns at once.
StartUpWarmUp::StartUpWarmUp() = default;

StartUpWarmUp::~StartUpWarmUp() = default;

void StartUpWarmUp::wait() {}
