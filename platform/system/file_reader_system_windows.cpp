#include "platform/system/file_reader.h"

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
    if (handle == INVALID_HANDLE_VALUE) {
        m_openError = static_cast<int>(GetLastError());
        return;
    }
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return;
    }
    m_handle = reinterpret_cast<qintptr>(handle);
    m_size = size.QuadPart;
}

qint64 FileReader::readSome(char* into, qint64 length, qint64 offset) const {
    // A read at an offset of its own leaves no position behind to move first.
    OVERLAPPED at{};
    const quint64 from = static_cast<quint64>(offset);
    at.Offset = static_cast<DWORD>(from & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD wanted = static_cast<DWORD>(std::min<qint64>(length, 1 << 30));
    DWORD read = 0;
    if (!ReadFile(AsHandle(m_handle), into, wanted, &read, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return read;
}
