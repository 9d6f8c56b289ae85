#include "app/command_line.h"
#include "platform/system/standard_output.h"

#ifdef REEL_WINDOW_MODULE
#include "platform/desktop/window_module.h"
#else
#include "app/window_main.h"
#endif

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    HoldStandardDescriptors();
    // The conversion without a window, the help and the version must work where there is no
    // display at all.
    if (IsCommandLineOnly(argc, argv)) {
        UseStartingConsole();
        QCoreApplication application(argc, argv);
        return RunCommandLine(argc, argv);
    }
#ifdef REEL_WINDOW_MODULE
    return RunWindowModule(argc, argv);
#else
    return RunWindow(argc, argv);
#endif
}
