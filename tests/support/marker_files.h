#pragma once

#include <QString>
#include <QStringList>

// Empty files by which a test and the stand-ins it starts tell each other that something has
// happened.

// Makes an empty file at path.
void TouchFile(const QString& path);
// True once every file exists; gives up after a generous time, so that a fault cannot hang the
// test run.
bool WaitForFiles(const QStringList& paths);
