#include "platform/system/console_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <string>
#include <windows.h>

namespace {
constexpr int NotStarted = 127;

// The file this process runs, or empty when it cannot be told.
std::wstring OwnFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// The command line after the program's own name, as typed, spaces before it included. The name
// is read as the C runtime reads it: up to the closing quote when it starts with one, else up to
// the first space or tab.
const wchar_t* ArgumentsAsTyped(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        return *line ? line + 1 : line;
    }
    while (*line && *line != L' ' && *line != L'\t')
        ++line;
    return line;
}
} // namespace

int RunWindowProgramOnConsole(const QString& programName) {
    const QString folder = QFileInfo(QString::fromStdWString(OwnFile())).absolutePath();
    const std::wstring program =
        QDir::toNativeSeparators(folder + QLatin1Char('/') + programName).toStdWString();
    std::wstring line = L"\"" + program + L"\"" + ArgumentsAsTyped(::GetCommandLineW());

    // Ctrl+C reaches every process on the console: the program decides what it means.
    ::SetConsoleCtrlHandler(nullptr, TRUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started)) {
        const DWORD error = ::GetLastError();
        std::fwprintf(stderr, L"%ls could not be started (error %lu): it belongs beside %ls.\n",
                      program.c_str(), error, OwnFile().c_str());
        return NotStarted;
    }
    ::CloseHandle(started.hThread);
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = NotStarted;
    ::GetExitCodeProcess(started.hProcess, &exitCode);
    ::CloseHandle(started.hProcess);
    return static_cast<int>(exitCode);
}
