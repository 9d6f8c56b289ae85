#pragma once

#include <QStringList>

class Form1;

// Adds files and folders named on the command line to the window's list exactly as a drop of
// them on the list would add them.
void OpenPathsInWindow(Form1& form, const QStringList& paths);
