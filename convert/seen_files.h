#pragma once

#include "convert/file_identity.h"

#include <QSet>
#include <QString>

// Files met before, recognised by their clean path or by the file the path leads to.
class SeenFiles {
public:
    void add(const QString& path);
    bool contains(const QString& path) const;

private:
    QSet<QString> m_paths;
    QSet<FileIdentity> m_files;
};
