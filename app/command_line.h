#pragma once

// The exit statuses of the command line.
namespace ConvertExit {
constexpr int AllConverted = 0;
constexpr int SomeFailed = 1;
constexpr int Usage = 2;
constexpr int EncoderNotFound = 3;
// Standard output could not be written (a full disk, a closed pipe).
constexpr int ReportNotWritten = 4;
// Stopped by Ctrl+C or a termination request: 128 + SIGINT, as shells report an interrupted
// command.
constexpr int Interrupted = 130;
} // namespace ConvertExit

// True when the arguments ask for something without a window: "--convert", help or the
// version stands among them before any "--", or an option that neither the window nor Qt takes
// for its window, which the command line then tells as a usage error.
bool IsCommandLineOnly(int argc, const char* const argv[]);

// Runs the command line on the running QCoreApplication's arguments, argv being the same as
// given to the program, and answers the exit status. Needs no display and never reads or writes
// the settings file.
int RunCommandLine(int argc, const char* const argv[]);
