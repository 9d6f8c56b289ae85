// The encoder of the Windows tests: Linux's own mencoder, reached from a Windows program under
// Wine. There is no Windows build of the encoder to be had here, but Wine starts a Linux program
// directly; so this stands where mencoder.exe would, turns each argument that names a Windows
// path into the Linux path Wine keeps it at, and runs /usr/bin/mencoder with the rest unchanged,
// its output on this one's and its exit code as this one's.
//
// Wine gives a Linux program it starts neither a handle to wait on nor this one's standard
// output. So the encoder runs under a shell that writes its output into a folder of this run's
// own and, once it has ended, names a file after its exit code there; this one waits for that
// name to appear with a change notification, then passes the output on.
#include "platform/windows_command_line.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <windows.h>

namespace {
// Wine's own answer to where a Windows path lives in the Linux file system.
using UnixFileName = char* (*)(const wchar_t*);

bool IsWindowsPath(const QString& argument) {
    return argument.size() > 2 && argument[1] == QLatin1Char(':') &&
           argument[2] == QLatin1Char('\\');
}

// $1 is the run's folder, the rest the encoder's arguments. The exit code's file is made under
// another name and renamed, so that its name appears only once it is written.
constexpr char EncoderScript[] = "folder=$1; shift\n"
                                 "/usr/bin/mencoder \"$@\" >\"$folder/output\" 2>/dev/null\n"
                                 "echo $? >\"$folder/exit.writing\"\n"
                                 "mv \"$folder/exit.writing\" \"$folder/exit\"\n";
} // namespace

int wmain(int argc, wchar_t** argv) {
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!unixFileName)
        return 126;
    const auto unixPath = [unixFileName](const QString& path) {
        char* found = unixFileName(reinterpret_cast<const wchar_t*>(path.utf16()));
        const QString text = found ? QString::fromUtf8(found) : QString();
        ::HeapFree(::GetProcessHeap(), 0, found);
        return text;
    };

    const QTemporaryDir run;
    const QString folder = QDir::toNativeSeparators(run.path());
    const QString unixFolder = unixPath(folder);
    if (!run.isValid() || unixFolder.isEmpty())
        return 125;
    QStringList arguments{QStringLiteral("-c"), QString::fromLatin1(EncoderScript),
                          QStringLiteral("mencoder"), unixFolder};
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromWCharArray(argv[i]);
        arguments.append(IsWindowsPath(argument) ? unixPath(argument) : argument);
    }

    const std::wstring watched = folder.toStdWString();
    const HANDLE change =
        ::FindFirstChangeNotificationW(watched.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (change == INVALID_HANDLE_VALUE)
        return 124;
    const QString shell = QStringLiteral("Z:\\bin\\sh");
    std::wstring line = WindowsCommandLine(shell, arguments).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(shell.toStdWString().c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started))
        return 127;
    const QString exitFile = run.filePath(QStringLiteral("exit"));
    while (!QFile::exists(exitFile)) {
        if (::WaitForSingleObject(change, INFINITE) != WAIT_OBJECT_0 ||
            !::FindNextChangeNotification(change))
            return 123;
    }
    ::FindCloseChangeNotification(change);

    QFile output(run.filePath(QStringLiteral("output")));
    QFile exitCode(exitFile);
    if (!output.open(QIODevice::ReadOnly) || !exitCode.open(QIODevice::ReadOnly))
        return 122;
    const QByteArray told = output.readAll();
    DWORD written = 0;
    if (!told.isEmpty() && !::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), told.constData(),
                                        static_cast<DWORD>(told.size()), &written, nullptr))
        return 121;
    bool number = false;
    const int code = exitCode.readAll().trimmed().toInt(&number);
    return number ? code : 128;
}
