#pragma once

#include "platform/process_launcher.h"

#include <functional>

// A second process of this program that runs body and nothing else, with input (a channel's
// end) as its standard input, in a process group of its own, running on when the program ends.
// On Linux it is a copy made by fork that runs body at once. Windows has no fork: the program's
// own file starts again with a hidden argument, and its main() must run the same body when
// StartedAsProgramCopy says so, before anything else.
StartResult StartProgramCopy(const std::function<void()>& body, SystemHandle input);

// Whether this process is such a copy, started with the hidden argument alone. Never on Linux.
bool StartedAsProgramCopy(int argc, char** argv);
