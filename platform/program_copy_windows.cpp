#include "platform/program_copy.h"

#include <QString>
#include <cstring>
#include <windows.h>

namespace {
// What no user types: the program's options are words.
constexpr char CopyArgument[] = "--started-as-program-copy-7f3c";

// The file this process runs, or empty when it cannot be told.
QString ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return QString::fromWCharArray(path.data(), static_cast<qsizetype>(length));
        path.resize(path.size() * 2);
    }
}
} // namespace

// The body runs in the copy's main(); here there is only the start.
StartResult StartProgramCopy(const std::function<void()>&, SystemHandle input) {
    const QString program = ProgramFile();
    if (program.isEmpty())
        return {nullptr, static_cast<int>(::GetLastError())};
    return ChildProcess::start(program, {QString::fromLatin1(CopyArgument)},
                               {.ownProcessGroup = true, .input = input});
}

bool StartedAsProgramCopy(int argc, char** argv) {
    return argc == 2 && std::strcmp(argv[1], CopyArgument) == 0;
}
