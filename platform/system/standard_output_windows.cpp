#include "platform/system/file_operations.h"
#include "platform/system/standard_output.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <io.h>
#include <windows.h>

namespace {
// Characters handed to the console at a time, well inside what one call takes.
constexpr qsizetype ConsoleChunk = 8192;

HANDLE Output() {
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

bool IsConsole(HANDLE handle, DWORD& mode) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

// A console shows UTF-16 text whatever its code page; the bytes are UTF-8.
QString WriteToConsole(HANDLE console, QByteArrayView bytes) {
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype done = 0; done < text.size();) {
        qsizetype count = std::min(ConsoleChunk, text.size() - done);
        if (count < text.size() - done && text[done + count - 1].isHighSurrogate())
            --count;
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.utf16() + done, DWORD(count), &written, nullptr))
            return SystemErrorText(int(::GetLastError()));
        if (written == 0)
            return SystemErrorText(ERROR_WRITE_FAULT);
        done += qsizetype(written);
    }
    return {};
}

// Gives a standard stream the console when the program was started without one for it.
void UseConsoleFor(DWORD id, FILE* stream, const char* device, const char* mode) {
    const HANDLE handle = ::GetStdHandle(id);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        return;
    if (!std::freopen(device, mode, stream))
        return;
    ::SetStdHandle(id, reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream))));
}
} // namespace

// The live line redraws itself with the terminal's escape sequences, which a console takes
// once asked to.
bool StandardOutputIsTerminal() {
    const HANDLE output = Output();
    DWORD mode = 0;
    if (!IsConsole(output, mode))
        return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

std::optional<int> StandardOutputColumns() {
    CONSOLE_SCREEN_BUFFER_INFO information{};
    if (!::GetConsoleScreenBufferInfo(Output(), &information))
        return std::nullopt;
    return int(information.srWindow.Right - information.srWindow.Left + 1);
}

namespace {
QString WriteTo(HANDLE output, QByteArrayView bytes) {
    DWORD mode = 0;
    if (IsConsole(output, mode))
        return WriteToConsole(output, bytes);
    // A file or a pipe gets the bytes as they are.
    for (qsizetype done = 0; done < bytes.size();) {
        DWORD written = 0;
        const DWORD count = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        if (!::WriteFile(output, bytes.data() + done, count, &written, nullptr))
            return SystemErrorText(int(::GetLastError()));
        if (written == 0)
            return SystemErrorText(ERROR_WRITE_FAULT);
        done += qsizetype(written);
    }
    return {};
}
} // namespace

QString WriteToStandardOutput(QByteArrayView bytes) {
    return WriteTo(Output(), bytes);
}

// Not through the C runtime, which would turn the text into the ANSI code page.
QString WriteToStandardError(QByteArrayView bytes) {
    return WriteTo(::GetStdHandle(STD_ERROR_HANDLE), bytes);
}

// A Windows program's standard handles are no numbers its own files could be given.
void HoldStandardDescriptors() {}

// Windows ends nobody for writing to a pipe whose reader has gone: the write fails, and says so.
void KeepRunningWhenOutputCloses() {}

void UseStartingConsole() {
    // A program built for the window starts without a console. A console program already has
    // its own, and a window program started from elsewhere has none to share.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    UseConsoleFor(STD_OUTPUT_HANDLE, stdout, "CONOUT$", "w");
    UseConsoleFor(STD_ERROR_HANDLE, stderr, "CONOUT$", "w");
    UseConsoleFor(STD_INPUT_HANDLE, stdin, "CONIN$", "r");
}
