/*
 * Opens and reads files for FileReader through POSIX descriptors. The constructor keeps a
 * descriptor only for a regular file, and readSome reads at an offset with pread.
 */
#include "platform/system/file_reader.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileReader::FileReader(const QString& path) {
    // Without waiting: opening a pipe for reading would wait for a writer.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        m_openError = errno;
        return;
    }
    struct stat status {};
    // A folder or pipe that opened without error leaves openError at 0 and the reader closed.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    m_handle = descriptor;
    m_size = status.st_size;
}

qint64 FileReader::readSome(char* into, qint64 length, qint64 offset) const {
    for (;;) {
        const ssize_t read =
            ::pread(static_cast<int>(m_handle), into, static_cast<size_t>(length), offset);
        // pread leaves the descriptor's position alone, and a read broken by a signal is retried.
        if (read >= 0 || errno != EINTR)
            return read;
    }
}
