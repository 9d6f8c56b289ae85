#pragma once

#include "convert/batch/file_identity.h"

#include <QSet>
#include <QString>

// Files met before, recognised by their clean path or by the file the path leads to.
class SeenFiles {
public:
    void add(const QString& path);
    // A file met under a name that may no longer lead to it.
    void addFile(const FileIdentity& file);
    bool contains(const QString& path) const;

private:
    QSet<QString> m_paths;
    QSet<FileIdentity> m_files;
};
