#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Attribute bits of a path. On Linux a directory has 16, a regular file 32, a symbolic link
// 1024 and a name that begins with "." has 2; nothing carries 4. On Windows they are the
// system's own.
namespace FileAttribute {
constexpr int Hidden = 2;
constexpr int System = 4;
constexpr int Directory = 16;
constexpr int Archive = 32;
constexpr int ReparsePoint = 1024;
} // namespace FileAttribute

// The file or folder a path leads to, whatever path leads to it: through links, "..", or another
// case of letters on a file system that ignores case.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

size_t qHash(const FileIdentity& identity, size_t seed = 0);

// The identity of the file a path leads to, when it exists.
std::optional<FileIdentity> IdentityOf(const QString& path);
// The identity of the file a path leads to, when it exists and has other names as well.
std::optional<FileIdentity> IdentityIfLinkedElsewhere(const QString& path);

// What stands at a path, links not followed.
enum class PathKind { Missing, PlainFile, Folder, Link, Other };
PathKind KindAt(const QString& path);

// What one reading of a folder holds, in listing order.
struct FolderListing {
    // The folders in it, links to folders included. A name that is not valid in the file
    // system's encoding comes with "?" for each byte that cannot be read as text.
    QStringList subFolders;
    // The attribute bits of each of those subfolders, in the same order, as attributes() gives
    // them; read along with the listing, so that a scan need not look each folder up again.
    QList<int> subFolderAttributes;
    // For each of those subfolders that is a link, the folder it leads to.
    QHash<QString, FileIdentity> linkTargets;
    // The regular files in it (links to them included), hidden ones too. Names that cannot be
    // written as text are left out.
    QStringList files;
    // The names of regular files that are not valid text, as bytes: no text leads to them, but
    // they are there to be told.
    QList<QByteArray> filesNotText;
};

// Called now and then while a large folder is read and sorted, so that the caller may let the
// window handle its events; an empty one is never called.
using ListingPause = std::function<void()>;

// Which of a folder's file names a listing keeps.
using NameFilter = std::function<bool(const QString& name)>;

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
    // The folders and files in a folder, from one reading of it. With readable given, the files
    // are only those it accepts that this process may read, as namesThatOpen gives them, checked
    // while the folder is open. Throws AppError 70 when the folder cannot be read, 76 when it is
    // gone.
    virtual FolderListing listing(const QString& folder, const ListingPause& pause = {},
                                  const NameFilter& readable = {}) const = 0;
    // The folder a path leads to, as IdentityOf knows it. Throws like attributes.
    virtual FileIdentity identity(const QString& path) const = 0;
    // Of the names of regular files in one folder, those that this process may read, in the
    // given order; never fails. Much cheaper than opening each.
    virtual QStringList namesThatOpen(const QString& folder, const QStringList& names) const = 0;
};

// The machine's own file system.
const FileSystem& RealFileSystem();

// The stable listing order: by name without regard to case, ties by exact text. Case is ignored
// as QString::compare with Qt::CaseInsensitive ignores it.
void SortNamesForListing(QStringList& names, const ListingPause& pause = {});
