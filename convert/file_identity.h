#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

// The file a path names, whatever path leads to it: through links, "..", or another case of
// letters on a file system that ignores case.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

size_t qHash(const FileIdentity& identity, size_t seed = 0);

// The identity of the file a path leads to, when it exists.
std::optional<FileIdentity> IdentityOf(const QString& path);

// The path made absolute and clean, for comparing path texts.
QString CleanAbsolute(const QString& path);

// What stands at a path, links not followed.
enum class PathKind { Missing, PlainFile, Folder, Link, Other };
PathKind KindAt(const QString& path);
