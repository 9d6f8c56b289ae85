#pragma once

#include "platform/system/file_system.h"

#include <QString>
#include <optional>

// The path made absolute and clean as the system opens it, for comparing path texts: a ".." after
// a link goes up from where the link leads.
QString CleanAbsolute(const QString& path);

// What a path may lead to, for telling whether two paths may be one file before either exists:
// the file itself when it exists, and the folder and case-folded name it ends at once every
// symbolic link on the way is followed, dangling ones included.
struct FileKeys {
    std::optional<FileIdentity> file;
    std::optional<FileIdentity> folder;
    QString foldedName;
};
FileKeys KeysOf(const QString& path);
// True when the two may be one file: the same file, or the same name in any letter case in one
// folder. Doubtful pairs answer true; a caller that waits on them loses only time.
bool MayBeOneFile(const FileKeys& a, const FileKeys& b);
