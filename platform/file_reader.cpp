/*
 * Opens a regular file read-only, notes its size once, and reads byte ranges at given offsets with
 * pread, which moves no file position.
 */
#include "platform/file_reader.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileReader::FileReader(const QString& path) {
    // Without waiting: opening a pipe for reading would wait for a writer.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return;
    struct stat status {};
    // Pipes, devices and folders are refused, so the reader stays closed for them.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    m_handle = descriptor;
    m_size = status.st_size;
}

FileReader::~FileReader() {
    if (isOpen())
        ::close(static_cast<int>(m_handle));
}

QByteArray FileReader::readAt(qint64 offset, qint64 length) const {
    if (!isOpen() || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t read = ::pread(static_cast<int>(m_handle), bytes.data() + done,
                                     static_cast<size_t>(length - done), offset + done);
        // A read cut short by a signal is tried again.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return {};
        // At the end of the file, for example when it shrank after opening, the bytes read so far
        // are returned.
        if (read == 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}
