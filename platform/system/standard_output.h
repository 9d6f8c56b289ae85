#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The program's standard output as the command line's report writes it, and its standard error
// the same way: unbuffered, each write checked, UTF-8 bytes (a console shows them as text).

// Opens the null device in place of a standard input, output or error the program was started
// without, so that none of its own files or channels takes that number and receives what is
// meant for the closed one: the output and error opened for reading alone, so that a write to
// them fails and says so, and the input for writing alone. Called first thing in each program.
void HoldStandardDescriptors();
// True when the standard output is a terminal.
bool StandardOutputIsTerminal();
// The width of the terminal the standard output is, in columns; empty when it is no terminal or
// the width cannot be read.
std::optional<int> StandardOutputColumns();
// Writes all the bytes at once. Empty text when they were written, otherwise the system's words
// for what stopped them.
QString WriteToStandardOutput(QByteArrayView bytes);
// The same for the standard error.
QString WriteToStandardError(QByteArrayView bytes);
// From now on, writing to a standard output whose reader has gone fails, as any other failed
// write does, instead of ending the program.
void KeepRunningWhenOutputCloses();
// Gives the standard output, error and input that the program was started without the console
// of the command line that started it (Windows starts a window program without one); those the
// caller redirected stay as they are. Does nothing where the system connects them already.
void UseStartingConsole();
