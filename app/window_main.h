#pragma once

// Runs the window on the program's arguments, as the program does when it is not asked for the
// command line, and answers the exit status. argc must outlive the window.
int RunWindow(int& argc, char* argv[]);
