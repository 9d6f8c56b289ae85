#include "platform/system/console_launcher.h"

// reelwright-converter.com: what cmd.exe runs for "reelwright-converter", since it tries .com
// before .exe. It runs the window program on this console, so that the command line's report
// shows there, cmd.exe waits for it and %ERRORLEVEL% is its exit code.
int main() {
    return RunWindowProgramOnConsole(QStringLiteral("reelwright-converter.exe"));
}
