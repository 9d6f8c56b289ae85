#include "platform/system/file_operations.h"

#include <QDir>
#include <windows.h>

// windows.h names its own ReplaceFile with a macro, which would rename ours.
#undef ReplaceFile

const int FileExistsError = ERROR_FILE_EXISTS;

namespace {
std::wstring NativeName(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

int LastError() {
    return int(::GetLastError());
}

// 0 when removed, and when nothing stood there to remove.
int RemovedOrGone(bool removed) {
    if (removed)
        return 0;
    const int error = LastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : error;
}
} // namespace

int CreateNewFolder(const QString& path) {
    if (::CreateDirectoryW(NativeName(path).c_str(), nullptr))
        return 0;
    const int error = LastError();
    return error == ERROR_ALREADY_EXISTS ? FileExistsError : error;
}

int ReplaceFile(const QString& from, const QString& to) {
    // Write-through: the call returns once the new name is on the disk, as a rename is there
    // once it returns on Linux.
    if (!::MoveFileExW(NativeName(from).c_str(), NativeName(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return LastError();
    return 0;
}

int RemoveFile(const QString& path) {
    return RemovedOrGone(::DeleteFileW(NativeName(path).c_str()));
}

int RemoveFolder(const QString& path) {
    return RemovedOrGone(::RemoveDirectoryW(NativeName(path).c_str()));
}

int WriteInPlace(const QString& path, const QList<BytesAt>& changes) {
    const HANDLE file =
        ::CreateFileW(NativeName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastError();
    int error = 0;
    for (const BytesAt& change : changes) {
        OVERLAPPED at{};
        at.Offset = DWORD(quint64(change.offset) & 0xffffffffu);
        at.OffsetHigh = DWORD(quint64(change.offset) >> 32);
        DWORD written = 0;
        if (!::WriteFile(file, change.bytes.constData(), DWORD(change.bytes.size()), &written,
                         &at)) {
            error = LastError();
            break;
        }
        if (written != DWORD(change.bytes.size())) {
            error = ERROR_WRITE_FAULT;
            break;
        }
    }
    if (!::CloseHandle(file) && error == 0)
        error = LastError();
    return error;
}

int FolderWriteError(const QString& folder) {
    const std::wstring native = NativeName(folder);
    const DWORD bits = ::GetFileAttributesW(native.c_str());
    if (bits == INVALID_FILE_ATTRIBUTES)
        return LastError();
    if ((bits & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return ERROR_DIRECTORY;
    // Asking for the right to add a file checks the folder's permissions as a new file would,
    // without making one.
    const HANDLE handle = ::CreateFileW(
        native.c_str(), FILE_ADD_FILE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastError();
    ::CloseHandle(handle);
    return 0;
}

std::optional<qint64> FreeBytes(const QString& path) {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(NativeName(path).c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return static_cast<qint64>(available.QuadPart);
}

qsizetype FileNameLength(const QString& name) {
    return name.size();
}

QString SystemErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString sentence = QString::fromWCharArray(text, int(length)).trimmed();
    ::LocalFree(text);
    // The sentence goes inside the caller's own, which ends it.
    if (sentence.endsWith(QLatin1Char('.')))
        sentence.chop(1);
    return sentence.isEmpty() ? QStringLiteral("Windows error %1").arg(error) : sentence;
}
