#include "platform/system/app_error.h"
#include "platform/system/file_operations.h"
#include "platform/system/file_system.h"
#include "platform/system/listing_order.h"

#include <QDir>
#include <optional>
#include <windows.h>

namespace {
AppError FailureFor(DWORD error, const QString& what, const QString& path) {
    const QString shown = path.isEmpty() ? QStringLiteral("(empty)") : path;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY || error == ERROR_BAD_NETPATH)
        return AppError(ErrorNumber::PathNotFound,
                        QStringLiteral("The %1 %2 no longer exists.").arg(what, shown));
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        return AppError(
            ErrorNumber::PermissionDenied,
            QStringLiteral("Permission denied: the %1 %2 cannot be read.").arg(what, shown));
    return AppError(ErrorNumber::General, QStringLiteral("The %1 %2 cannot be read: %3.")
                                              .arg(what, shown, SystemErrorText(int(error))));
}

// Backslashes throughout, and no trailing separator but a root's, so that a link named with a
// final separator is still asked about itself.
std::wstring NativeName(const QString& path) {
    QString native = QDir::toNativeSeparators(path);
    while (native.size() > 1 && native.endsWith(QLatin1Char('\\')) &&
           !(native.size() == 3 && native[1] == QLatin1Char(':')))
        native.chop(1);
    return native.toStdWString();
}

// Symbolic links and junctions; other reparse points (cloud and deduplicated files) are the
// files and folders they stand for. A reparse point whose tag the system does not tell, as Wine
// shows a Unix link to a folder, is taken for a link: a loop through it costs far more than
// passing over a folder.
bool IsLinkTag(DWORD attributes, DWORD tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT || tag == 0);
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Opened only to be asked about, never to read or write: folders too, and whoever else has the
// file open is not in the way.
HANDLE OpenToAsk(const std::wstring& native, DWORD flags) {
    return ::CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// What the path leads to, links followed; false, with the last error set, when nothing can be
// read there.
bool InformationOf(const std::wstring& native, BY_HANDLE_FILE_INFORMATION& information) {
    if (native.empty()) {
        ::SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    const Handle file(OpenToAsk(native, 0));
    return file.valid() && ::GetFileInformationByHandle(file.get(), &information);
}

FileIdentity IdentityIn(const BY_HANDLE_FILE_INFORMATION& information) {
    return {quint64(information.dwVolumeSerialNumber),
            (quint64(information.nFileIndexHigh) << 32) | quint64(information.nFileIndexLow)};
}

bool OpensForReading(const std::wstring& native) {
    const Handle file(::CreateFileW(native.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid();
}

std::wstring InFolder(const std::wstring& folder, const wchar_t* name) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path + name;
}

class FindCloser {
public:
    explicit FindCloser(HANDLE find) : m_find(find) {}
    ~FindCloser() {
        if (m_find != INVALID_HANDLE_VALUE)
            ::FindClose(m_find);
    }
    FindCloser(const FindCloser&) = delete;
    FindCloser& operator=(const FindCloser&) = delete;

private:
    HANDLE m_find;
};

enum class EntryKind { Folder, File, Other };

// What a listed entry is, links followed; for a link to a folder the folder it leads to is given
// as well. A link that leads nowhere is neither.
EntryKind KindOf(const std::wstring& path, const WIN32_FIND_DATAW& entry,
                 std::optional<FileIdentity>& linkTarget) {
    if (!IsLinkTag(entry.dwFileAttributes, entry.dwReserved0))
        return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder
                                                                        : EntryKind::File;
    BY_HANDLE_FILE_INFORMATION target{};
    if (!InformationOf(path, target))
        return EntryKind::Other;
    if ((target.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return EntryKind::File;
    linkTarget = IdentityIn(target);
    return EntryKind::Folder;
}

class RealFs : public FileSystem {
public:
    // The system's own bits, which for a link are those of the link: a link to a folder carries
    // the directory bit, a link to a file does not.
    int attributes(const QString& path) const override {
        const std::wstring native = NativeName(path);
        if (native.empty())
            throw FailureFor(ERROR_PATH_NOT_FOUND, QStringLiteral("path"), path);
        const DWORD bits = ::GetFileAttributesW(native.c_str());
        if (bits == INVALID_FILE_ATTRIBUTES)
            throw FailureFor(::GetLastError(), QStringLiteral("path"), path);
        return int(bits);
    }

    // A drive's root, "\" (the current drive's), or a network share's root.
    bool isRoot(const QString& folder) const override {
        QString native = QDir::toNativeSeparators(folder);
        if (native.startsWith(QLatin1String("\\\\")))
            return native.mid(2).split(QLatin1Char('\\'), Qt::SkipEmptyParts).size() == 2;
        const bool separatorsOnly =
            !native.isEmpty() && native.count(QLatin1Char('\\')) == native.size();
        while (native.endsWith(QLatin1Char('\\')))
            native.chop(1);
        return separatorsOnly || (native.size() == 2 && native[0].unicode() < 0x80 &&
                                  native[0].isLetter() && native[1] == QLatin1Char(':'));
    }

    FolderListing listing(const QString& folder, const ListingPause& pause,
                          const NameFilter& readable) const override {
        const std::wstring native = NativeName(folder);
        WIN32_FIND_DATAW entry{};
        const HANDLE find =
            native.empty()
                ? INVALID_HANDLE_VALUE
                : ::FindFirstFileExW(InFolder(native, L"*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        FolderListing found;
        if (find == INVALID_HANDLE_VALUE) {
            const DWORD error = native.empty() ? ERROR_PATH_NOT_FOUND : ::GetLastError();
            // A drive's root has no "." and "..", so an empty one finds nothing at all.
            if (error == ERROR_FILE_NOT_FOUND && isFolder(native))
                return found;
            throw FailureFor(error, QStringLiteral("folder"), folder);
        }
        const FindCloser closer(find);
        for (qsizetype read = 1;; ++read) {
            if (pause && read % EntriesPerPause == 0)
                pause();
            add(native, entry, readable, found);
            if (!::FindNextFileW(find, &entry)) {
                const DWORD error = ::GetLastError();
                if (error != ERROR_NO_MORE_FILES)
                    throw FailureFor(error, QStringLiteral("folder"), folder);
                break;
            }
        }
        SortForListing(found.subFolders, &found.subFolderAttributes, pause);
        SortNamesForListing(found.files, pause);
        return found;
    }

    FileIdentity identity(const QString& path) const override {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!InformationOf(NativeName(path), information))
            throw FailureFor(::GetLastError(), QStringLiteral("path"), path);
        return IdentityIn(information);
    }

    QStringList namesThatOpen(const QString& folder, const QStringList& names) const override {
        // Windows has no cheaper way than opening to learn whether a file may be read.
        const std::wstring native = NativeName(folder);
        QStringList opening;
        for (const QString& name : names)
            if (OpensForReading(InFolder(native, reinterpret_cast<const wchar_t*>(name.utf16()))))
                opening.append(name);
        return opening;
    }

private:
    static bool isFolder(const std::wstring& native) {
        const DWORD bits = ::GetFileAttributesW(native.c_str());
        return bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    // Every name Windows lists is text that leads back to it, so none is told as unreadable.
    static void add(const std::wstring& folder, const WIN32_FIND_DATAW& entry,
                    const NameFilter& readable, FolderListing& found) {
        const wchar_t* raw = entry.cFileName;
        if (std::wcscmp(raw, L".") == 0 || std::wcscmp(raw, L"..") == 0)
            return;
        const std::wstring path = InFolder(folder, raw);
        std::optional<FileIdentity> linkTarget;
        const EntryKind kind = KindOf(path, entry, linkTarget);
        if (kind == EntryKind::Other)
            return;
        const QString name = QString::fromWCharArray(raw);
        if (kind == EntryKind::File) {
            if (!readable || (readable(name) && OpensForReading(path)))
                found.files.append(name);
            return;
        }
        if (linkTarget)
            found.linkTargets.insert(name, *linkTarget);
        found.subFolders.append(name);
        found.subFolderAttributes.append(int(entry.dwFileAttributes));
    }
};
} // namespace

size_t qHash(const FileIdentity& identity, size_t seed) {
    return qHashMulti(seed, identity.device, identity.inode);
}

std::optional<FileIdentity> IdentityOf(const QString& path) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (path.isEmpty() ||
        !InformationOf(QDir::toNativeSeparators(path).toStdWString(), information))
        return std::nullopt;
    return IdentityIn(information);
}

std::optional<FileIdentity> IdentityIfLinkedElsewhere(const QString& path) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (path.isEmpty() ||
        !InformationOf(QDir::toNativeSeparators(path).toStdWString(), information) ||
        information.nNumberOfLinks < 2)
        return std::nullopt;
    return IdentityIn(information);
}

PathKind KindAt(const QString& path) {
    if (path.isEmpty())
        return PathKind::Missing;
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // The link's own bits, not those of what it leads to.
    const DWORD bits = ::GetFileAttributesW(native.c_str());
    if (bits == INVALID_FILE_ATTRIBUTES)
        return PathKind::Missing;
    const Handle file(OpenToAsk(native, FILE_FLAG_OPEN_REPARSE_POINT));
    FILE_ATTRIBUTE_TAG_INFO information{};
    if (file.valid() && !::GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo,
                                                        &information, sizeof(information)))
        return PathKind::Other;
    const DWORD tag = (information.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
                          ? information.ReparseTag
                          : 0;
    if (IsLinkTag(bits, tag))
        return PathKind::Link;
    if ((bits & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PathKind::Folder;
    // Something that may not even be asked about still stands in the way.
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK)
        return PathKind::Other;
    return PathKind::PlainFile;
}

const FileSystem& RealFileSystem() {
    static const RealFs fileSystem;
    return fileSystem;
}
