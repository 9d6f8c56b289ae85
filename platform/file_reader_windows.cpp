#include "platform/file_reader.h"

#include <algorithm>
#include <windows.h>

namespace {
HANDLE AsHandle(qintptr handle) {
    return reinterpret_cast<HANDLE>(handle);
}
} // namespace

FileReader::FileReader(const QString& path) {
    // Others may go on reading, writing, renaming or removing the file while it is read, as on
    // other systems. A folder does not open without backup semantics.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return;
    }
    m_handle = reinterpret_cast<qintptr>(handle);
    m_size = size.QuadPart;
}

FileReader::~FileReader() {
    if (isOpen())
        CloseHandle(AsHandle(m_handle));
}

QByteArray FileReader::readAt(qint64 offset, qint64 length) const {
    if (!isOpen() || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        // A read at an offset of its own leaves no position behind to move first.
        OVERLAPPED at{};
        const quint64 from = static_cast<quint64>(offset + done);
        at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<qint64>(length - done, 1 << 30));
        DWORD read = 0;
        if (!ReadFile(AsHandle(m_handle), bytes.data() + done, wanted, &read, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            return {};
        }
        if (read == 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}
