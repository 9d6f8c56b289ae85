#include "platform/system/captured_output.h"

#include <QAtomicInteger>
#include <QDir>
#include <QString>
#include <windows.h>

namespace {
// Captures of this process are told apart by a count, and from those of other processes by the
// process's number.
QAtomicInteger<quint64> CapturesMade;

HANDLE Native(SystemHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

CapturedOutput CapturedOutput::create() {
    CapturedOutput capture;
    const QString folder = QDir::toNativeSeparators(QDir::tempPath()) + QLatin1Char('\\');
    for (;;) {
        const QString name = folder + QStringLiteral("program-output-%1-%2.tmp")
                                          .arg(::GetCurrentProcessId())
                                          .arg(CapturesMade.fetchAndAddRelaxed(1));
        // Writers add to the end only, whatever the offset of our last read: the handle can read
        // and append but not write in place. The file stays in the system's cache while it is
        // small and goes with the last handle, held by us, a writer or the job server.
        const HANDLE file = ::CreateFileW(
            reinterpret_cast<const wchar_t*>(name.utf16()),
            FILE_READ_DATA | FILE_APPEND_DATA | DELETE | SYNCHRONIZE,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            capture.m_handle = reinterpret_cast<SystemHandle>(file);
            return capture;
        }
        // Left by a process of the same number that ended without letting go of it.
        if (::GetLastError() == ERROR_FILE_EXISTS)
            continue;
        capture.m_error = static_cast<int>(::GetLastError());
        return capture;
    }
}

// What has been read stays in the file until the capture is gone: a handle that may only
// append cannot give its room back.
QByteArray CapturedOutput::read() {
    QByteArray text;
    if (m_handle == NoHandle)
        return text;
    char chunk[16384];
    for (;;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(m_read);
        at.OffsetHigh = static_cast<DWORD>(m_read >> 32);
        DWORD count = 0;
        if (!::ReadFile(Native(m_handle), chunk, sizeof chunk, &count, &at) || count == 0)
            return text;
        text.append(chunk, count);
        m_read += count;
    }
}

void WriteToCapture(SystemHandle handle, const QByteArray& bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        DWORD count = 0;
        const auto left = static_cast<DWORD>(bytes.size() - written);
        if (!::WriteFile(Native(handle), bytes.constData() + written, left, &count, nullptr) ||
            count == 0)
            return;
        written += count;
    }
}

bool CaptureUnreadOutput() {
    return true;
}
