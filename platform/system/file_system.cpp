#include "platform/system/file_system.h"

#include "platform/system/app_error.h"
#include "platform/system/listing_order.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

AppError FailureFor(int error, const QString& what, const QString& path) {
    const QString shown = path.isEmpty() ? QStringLiteral("(empty)") : path;
    if (error == ENOENT || error == ENOTDIR)
        return AppError(ErrorNumber::PathNotFound,
                        QStringLiteral("The %1 %2 no longer exists.").arg(what, shown));
    if (error == EACCES || error == EPERM)
        return AppError(
            ErrorNumber::PermissionDenied,
            QStringLiteral("Permission denied: the %1 %2 cannot be read.").arg(what, shown));
    return AppError(
        ErrorNumber::General,
        QStringLiteral("The %1 %2 cannot be read: %3.").arg(what, shown, ErrnoText(error)));
}

// Without trailing separators, so that a link named with a final "/" is not followed.
QByteArray NativeName(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == QLatin1Char('/'))
        --end;
    return QFile::encodeName(path.left(end));
}

// The name's bytes, written into a buffer kept from name to name: most names are plain ASCII,
// which needs neither an allocation nor a conversion of its own.
const char* NativeNameInto(QByteArray& buffer, const QString& name) {
    buffer.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (unit >= 0x80) {
            buffer = QFile::encodeName(name);
            break;
        }
        buffer[i] = char(unit);
    }
    return buffer.constData();
}

bool IsHiddenName(const QByteArray& nativePath) {
    const qsizetype slash = nativePath.lastIndexOf('/');
    return nativePath.size() > slash + 1 && nativePath[slash + 1] == '.';
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

enum class EntryKind { Folder, File, Other };

unsigned char TypeOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return DT_LNK;
    return S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
}

FileIdentity IdentityIn(const struct stat& info) {
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

// What a native name leads to, links followed; false, with errno set, when nothing can be read
// there.
bool StatusOf(const QByteArray& native, struct stat& info) {
    if (native.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    return stat(native.constData(), &info) == 0;
}

class RealFs : public FileSystem {
public:
    int attributes(const QString& path) const override {
        const QByteArray native = NativeName(path);
        struct stat info {};
        if (native.isEmpty())
            throw FailureFor(ENOENT, QStringLiteral("path"), path);
        if (lstat(native.constData(), &info) != 0)
            throw FailureFor(errno, QStringLiteral("path"), path);
        int bits = IsHiddenName(native) ? FileAttribute::Hidden : 0;
        if (S_ISLNK(info.st_mode)) {
            bits |= FileAttribute::ReparsePoint;
            // A link to a missing target is only a link.
            if (stat(native.constData(), &info) != 0)
                return bits;
        }
        if (S_ISDIR(info.st_mode))
            bits |= FileAttribute::Directory;
        else if (S_ISREG(info.st_mode))
            bits |= FileAttribute::Archive;
        return bits;
    }

    bool isRoot(const QString& folder) const override {
        return !folder.isEmpty() && std::all_of(folder.cbegin(), folder.cend(),
                                                [](QChar c) { return c == QLatin1Char('/'); });
    }

    FolderListing listing(const QString& folder, const ListingPause& pause,
                          const NameFilter& readable) const override {
        const std::unique_ptr<DIR, DirCloser> dir(opendir(NativeName(folder).constData()));
        if (!dir)
            throw FailureFor(errno, QStringLiteral("folder"), folder);
        const int dirFd = dirfd(dir.get());
        FolderListing found;
        for (qsizetype read = 1;; ++read) {
            if (pause && read % EntriesPerPause == 0)
                pause();
            errno = 0;
            const dirent* entry = readdir(dir.get());
            if (!entry) {
                if (errno != 0)
                    throw FailureFor(errno, QStringLiteral("folder"), folder);
                break;
            }
            const char* raw = entry->d_name;
            if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0)
                continue;
            std::optional<FileIdentity> linkTarget;
            const EntryKind kind = kindOf(dirFd, entry, linkTarget);
            if (kind == EntryKind::Other)
                continue;
            const QByteArrayView bytes(raw, qsizetype(std::strlen(raw)));
            QString name = QString::fromUtf8(bytes);
            if (!bytes.isValidUtf8()) {
                // A file must be reachable through its text; a folder keeps a name that the
                // scan recognises as unusable.
                if (kind == EntryKind::File) {
                    found.filesNotText.append(bytes.toByteArray());
                    continue;
                }
                name.replace(QChar(QChar::ReplacementCharacter), QLatin1Char('?'));
            }
            if (kind == EntryKind::File) {
                // Asked of the folder already open, which spares opening it again to ask.
                if (!readable || (readable(name) && faccessat(dirFd, raw, R_OK, AT_EACCESS) == 0))
                    found.files.append(name);
                continue;
            }
            // The bits attributes() would give: the kind was read with the entry, and only the
            // name makes a folder hidden.
            int bits = FileAttribute::Directory | (raw[0] == '.' ? FileAttribute::Hidden : 0);
            if (linkTarget) {
                bits |= FileAttribute::ReparsePoint;
                found.linkTargets.insert(name, *linkTarget);
            }
            found.subFolders.append(name);
            found.subFolderAttributes.append(bits);
        }
        SortForListing(found.subFolders, &found.subFolderAttributes, pause);
        SortNamesForListing(found.files, pause);
        return found;
    }

    FileIdentity identity(const QString& path) const override {
        struct stat info {};
        if (!StatusOf(NativeName(path), info)) {
            const int error = errno;
            throw FailureFor(error, QStringLiteral("path"), path);
        }
        return IdentityIn(info);
    }

    QStringList namesThatOpen(const QString& folder, const QStringList& names) const override {
        QStringList opening;
        // The names are of regular files, so what is left to know is whether this process may
        // read them. Asked relative to the open folder, which costs a fraction of an open.
        const int dirFd = open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0)
            return opening;
        opening.reserve(names.size());
        QByteArray native;
        for (const QString& name : names)
            if (faccessat(dirFd, NativeNameInto(native, name), R_OK, AT_EACCESS) == 0)
                opening.append(name);
        close(dirFd);
        return opening;
    }

private:
    // Links are followed; for a link to a folder the folder it leads to is given as well.
    static EntryKind kindOf(int dirFd, const dirent* entry,
                            std::optional<FileIdentity>& linkTarget) {
        unsigned char type = entry->d_type;
        struct stat info {};
        if (type == DT_UNKNOWN) {
            if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                return EntryKind::Other;
            type = TypeOf(info);
        }
        if (type == DT_LNK) {
            if (fstatat(dirFd, entry->d_name, &info, 0) != 0)
                return EntryKind::Other;
            type = TypeOf(info);
            if (type == DT_DIR)
                linkTarget = IdentityIn(info);
        }
        if (type == DT_DIR)
            return EntryKind::Folder;
        return type == DT_REG ? EntryKind::File : EntryKind::Other;
    }
};
} // namespace

size_t qHash(const FileIdentity& identity, size_t seed) {
    return qHashMulti(seed, identity.device, identity.inode);
}

std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat info {};
    if (!StatusOf(QFile::encodeName(path), info))
        return std::nullopt;
    return IdentityIn(info);
}

std::optional<FileIdentity> IdentityIfLinkedElsewhere(const QString& path) {
    struct stat info {};
    if (!StatusOf(QFile::encodeName(path), info) || info.st_nlink < 2)
        return std::nullopt;
    return IdentityIn(info);
}

PathKind KindAt(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &info) != 0)
        return PathKind::Missing;
    if (S_ISREG(info.st_mode))
        return PathKind::PlainFile;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return S_ISLNK(info.st_mode) ? PathKind::Link : PathKind::Other;
}

const FileSystem& RealFileSystem() {
    static const RealFs fileSystem;
    return fileSystem;
}
