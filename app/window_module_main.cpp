#include "app/window_main.h"
#include "platform/desktop/window_module.h"

#include <QtGlobal>
#include <type_traits>

// The window's library: the program loads it only to open the window, so that the command line
// starts without the window's libraries.
extern "C" Q_DECL_EXPORT int reelwright_run_window(int* argc, char** argv) {
    return RunWindow(*argc, argv);
}

static_assert(std::is_same_v<decltype(&reelwright_run_window), WindowEntry>);
