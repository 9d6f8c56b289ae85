#pragma once

#include <QString>
#include <QStringList>

// Attribute bits of a path. On Linux a directory has 16, a regular file 32, a symbolic link
// 1024 and a name that begins with "." has 2; nothing carries 4.
namespace FileAttribute {
constexpr int Hidden = 2;
constexpr int System = 4;
constexpr int Directory = 16;
constexpr int Archive = 32;
constexpr int ReparsePoint = 1024;
} // namespace FileAttribute

// The file system as the folder commands see it. Tests stand in for it to make folders fail
// the way they fail on real disks, which running as root cannot otherwise show.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The attribute bits of a path, links followed for the directory and file bits. Throws
    // AppError 76 when the path does not exist, 70 when it cannot be reached.
    virtual int attributes(const QString& path) const = 0;
    // True for the root of the file system.
    virtual bool isRoot(const QString& folder) const = 0;
    // The names of the folders in a folder (links to folders included), in listing order. A
    // name that is not valid in the file system's encoding comes with "?" for each byte that
    // cannot be read as text. Throws AppError 70 when the folder cannot be read, 76 when it is
    // gone.
    virtual QStringList subFolderNames(const QString& folder) const = 0;
    // The names of the regular files in a folder (links to them included), hidden ones too, in
    // listing order. Names that cannot be written as text are left out. Throws like
    // subFolderNames.
    virtual QStringList fileNames(const QString& folder) const = 0;
    // True when the path opens for reading and is not a folder; never fails.
    virtual bool opensForReading(const QString& path) const = 0;
    // Of the names of regular files in one folder, those that this process may read, in the
    // given order; never fails. Much cheaper than opening each.
    virtual QStringList namesThatOpen(const QString& folder, const QStringList& names) const = 0;
};

// The machine's own file system.
const FileSystem& RealFileSystem();

// The stable listing order: by name without regard to case, ties by exact text.
void SortNamesForListing(QStringList& names);
