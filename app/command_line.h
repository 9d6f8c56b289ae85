#pragma once

// The exit statuses of "--convert".
namespace ConvertExit {
constexpr int AllConverted = 0;
constexpr int SomeFailed = 1;
constexpr int Usage = 2;
constexpr int EncoderNotFound = 3;
// Stopped by Ctrl+C or a termination request: 128 + SIGINT, as shells report an interrupted
// command.
constexpr int Interrupted = 130;
} // namespace ConvertExit

// True when the arguments ask for a conversion without a window: "--convert" stands among them
// before any "--".
bool IsConvertCommand(int argc, const char* const argv[]);

// Runs "--convert" on the running QCoreApplication's arguments and answers the exit status.
// Needs no display and never reads or writes the settings file.
int RunConvertCommand();
