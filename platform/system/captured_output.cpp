/*
 * A Linux capture is an anonymous memory file from memfd_create. Writers write through the
 * descriptor's shared offset, while read() uses pread at m_read, which that offset never sees.
 * Each read takes everything there, then punches a hole over those bytes so their memory goes
 * back.
 */
#include "platform/system/captured_output.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

CapturedOutput CapturedOutput::create() {
    CapturedOutput capture;
    // MFD_CLOEXEC keeps the descriptor from other programs unless it is handed on.
    const int descriptor = ::memfd_create("program-output", MFD_CLOEXEC);
    if (descriptor < 0)
        capture.m_error = errno;
    else
        capture.m_handle = descriptor;
    return capture;
}

QByteArray CapturedOutput::read() {
    QByteArray text;
    if (m_handle == NoHandle)
        return text;
    // The writers write at the offset they share with our descriptor; we read at our own.
    const off_t readBefore = m_read;
    char chunk[16384];
    for (;;) {
        const ssize_t count = ::pread(static_cast<int>(m_handle), chunk, sizeof chunk, m_read);
        if (count > 0) {
            text.append(chunk, count);
            m_read += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break;
    }
    // FALLOC_FL_KEEP_SIZE keeps the file's length, so writers' offset and m_read stay valid. For
    // example, after reading bytes 0 to 99 a hole is punched over exactly those hundred bytes.
    if (!text.isEmpty())
        ::fallocate(static_cast<int>(m_handle), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                    readBefore, m_read - readBefore);
    return text;
}

void WriteToCapture(SystemHandle handle, const QByteArray& bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::write(static_cast<int>(handle), bytes.constData() + written,
                                      static_cast<size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        // A failed write drops the rest of bytes without a report.
        if (count <= 0)
            return;
        written += count;
    }
}

bool CaptureUnreadOutput() {
    return false;
}
