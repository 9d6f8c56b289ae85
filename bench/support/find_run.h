#pragma once

#include <QString>
#include <QStringList>

// What `find TREE -type f -readable` lists, and how long it took: the yardstick for listing
// folders.
struct FindRun {
    double ms = 0;
    QStringList paths;
};

FindRun RunFind(const QString& tree);
