#pragma once

#include "platform/system/file_system.h"

#include <QList>
#include <QString>
#include <QStringList>

class Prompts;

// A given path that stands for no file.
struct UnusablePath {
    QString path;
    QString reason;
};

// The files a list of paths stands for.
struct ExpandedPaths {
    QStringList files;
    QList<UnusablePath> unusable;
    // Files met in folders whose names are not text, as whole paths: no text leads to them.
    QList<QByteArray> pathsNotText;
};

// The files that the paths stand for, in the order given: a file as it is given; a folder's
// tree scanned as a folder dropped on the list is, keeping the files whose names match the
// wildcard pattern, in scan order. A given path that does not exist and a given folder that
// cannot be read are unusable; problems met deeper inside a folder's tree are reported through
// the prompts, as the drop reports them.
ExpandedPaths ExpandPaths(const QStringList& paths, const QString& pattern, Prompts& prompts,
                          const FileSystem& fileSystem = RealFileSystem());
