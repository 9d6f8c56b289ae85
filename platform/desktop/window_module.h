#pragma once

// The window's part of the program is a library of its own beside the executable, so that the
// command line starts without loading Qt Gui, Qt Widgets and theirs, which were most of its
// start-up time.

// The window's entry in that library, under the name "reelwright_run_window".
using WindowEntry = int (*)(int* argc, char** argv);

// Loads the window's library from the executable's folder and runs the window on the
// program's arguments; argc must outlive it. Answers its exit status, or EXIT_FAILURE, the
// reason told on standard error, when the library cannot be loaded.
int RunWindowModule(int& argc, char* argv[]);
