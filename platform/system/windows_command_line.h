#pragma once

#include <QString>
#include <QStringList>

// The command line CreateProcessW is given to start program with arguments, written so that the
// Microsoft C runtime of the started program splits it back into exactly these arguments. The
// program comes first, in quotes and as it stands: a Windows file name holds no quote, and the
// runtime reads the program's name without escapes. An argument stands as it is when it is not
// empty and holds no space, tab, newline or quote; else it is put in quotes, with each quote
// escaped and the backslashes before a quote or before the closing quote doubled.
QString WindowsCommandLine(const QString& program, const QStringList& arguments);
