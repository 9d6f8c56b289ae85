#include "platform/system/named_pipe.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NamedPipe::NamedPipe(QString path) : m_path(std::move(path)) {
    if (::mkfifo(QFile::encodeName(m_path).constData(), 0600) != 0)
        m_error = errno;
}

void NamedPipe::release() const {
    if (m_error != 0)
        return;
    const QByteArray name = QFile::encodeName(m_path);
    // Opened both ways it waits for nobody, and it is the reader or the writer that a program
    // waiting in its own opening is waiting for. Once it is closed, a reader sees the end and a
    // writer that nobody reads; without the name, a later opening finds nothing to wait for.
    const int descriptor = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    ::unlink(name.constData());
    if (descriptor >= 0)
        ::close(descriptor);
}
