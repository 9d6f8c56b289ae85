#pragma once

#include <QString>

// Windows only. A program built for the window starts apart from the console of cmd.exe, which
// then neither waits for it nor hands on its exit code. The console launcher, a console program
// beside it, runs it in its place: starts programName from its own folder with the launcher's own
// arguments exactly as typed and its standard handles, leaves Ctrl+C to it, waits for its end and
// answers its exit code. When it cannot be started, says so on standard error and answers 127.
int RunWindowProgramOnConsole(const QString& programName);
