/*
 * On Linux a copy is made by ChildProcess::startCopy, and no process is ever started as one.
 */
#include "platform/program_copy.h"

StartResult StartProgramCopy(const std::function<void()>& body, SystemHandle input) {
    return ChildProcess::startCopy(body, {.ownProcessGroup = true, .input = input});
}

bool StartedAsProgramCopy(int, char**) {
    return false;
}
