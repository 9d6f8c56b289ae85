/*
 * Carries out the file changes on POSIX calls, each answering errno from the call that failed, or
 * 0. Paths reach the system as bytes through QFile::encodeName. Removals count a path already
 * missing as done, and WriteInPlace patches an existing file with positioned writes, so it neither
 * seeks nor changes the file's size.
 */
#include "platform/system/file_operations.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

const int FileExistsError = EEXIST;

int CreateNewFolder(const QString& path) {
    // Nobody else can put anything in it, so what is made in it is made by us.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        return errno;
    return 0;
}

// rename replaces a file standing at to in one step when both names are on the same file system.
int ReplaceFile(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return errno;
    return 0;
}

int RemoveFile(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

int RemoveFolder(const QString& path) {
    if (::rmdir(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

int WriteInPlace(const QString& path, const QList<BytesAt>& changes) {
    // Without O_CREAT a missing file fails here with ENOENT rather than being made.
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return errno;
    int error = 0;
    for (const BytesAt& change : changes) {
        // Once a write fails, the rest of this change and every later change are skipped.
        for (qsizetype done = 0; error == 0 && done < change.bytes.size();) {
            const ssize_t written =
                ::pwrite(file, change.bytes.constData() + done, size_t(change.bytes.size() - done),
                         off_t(change.offset + done));
            // A short write goes on from where it stopped; a write of zero bytes counts as EIO so
            // the loop cannot spin, and EINTR is simply tried again.
            if (written > 0)
                done += written;
            else if (written == 0)
                error = EIO;
            else if (errno != EINTR)
                error = errno;
        }
    }
    // A failed close is told only when every write went through, since the first error is the one
    // worth telling.
    if (::close(file) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

int FolderWriteError(const QString& folder) {
    // Making a file needs both the right to write into the folder and the right to pass through
    // it.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

std::optional<qint64> FreeBytes(const QString& path) {
    struct statvfs file_system {};
    if (::statvfs(QFile::encodeName(path).constData(), &file_system) != 0)
        return std::nullopt;
    // Blocks free to an unprivileged user times the fragment size: 1000 blocks of 4096 give
    // 4096000.
    return static_cast<qint64>(file_system.f_bavail) * static_cast<qint64>(file_system.f_frsize);
}

qsizetype FileNameLength(const QString& name) {
    // Counted in encoded bytes, so a name with characters beyond ASCII is longer here than its
    // QString size.
    return QFile::encodeName(name).size();
}

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
