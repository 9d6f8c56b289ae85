#include "platform/system/process_launcher.h"
#include "platform/system/windows_command_line.h"

#include <QDir>
#include <vector>
#include <windows.h>

namespace {
// The handles a started program is given as its standard input, output and error: inheritable
// copies, closed on every way out of start().
class StandardHandles {
public:
    StandardHandles(SystemHandle input, SystemHandle output) {
        m_handles[0] = Inheritable(input, GENERIC_READ);
        m_handles[1] = Inheritable(output, GENERIC_WRITE);
        m_handles[2] = Inheritable(NoHandle, GENERIC_WRITE);
    }
    ~StandardHandles() {
        for (HANDLE handle : m_handles) {
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
        }
    }
    StandardHandles(const StandardHandles&) = delete;
    StandardHandles& operator=(const StandardHandles&) = delete;

    bool valid() const {
        for (HANDLE handle : m_handles) {
            if (handle == INVALID_HANDLE_VALUE)
                return false;
        }
        return true;
    }
    HANDLE input() const { return m_handles[0]; }
    HANDLE output() const { return m_handles[1]; }
    HANDLE error() const { return m_handles[2]; }
    HANDLE* data() { return m_handles; }
    static constexpr size_t count = 3;

private:
    // An inheritable copy of handle, or the null device when there is none.
    static HANDLE Inheritable(SystemHandle handle, DWORD access) {
        if (handle == NoHandle) {
            SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
            return ::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
        }
        HANDLE copy = INVALID_HANDLE_VALUE;
        if (!::DuplicateHandle(::GetCurrentProcess(), reinterpret_cast<HANDLE>(handle),
                               ::GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
            return INVALID_HANDLE_VALUE;
        return copy;
    }

    HANDLE m_handles[count];
};

// The start's attribute list, which limits what the program inherits to its standard handles:
// programs started at the same time from other threads must not get each other's.
class InheritOnly {
public:
    explicit InheritOnly(StandardHandles& handles) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        m_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        m_ready = ::InitializeProcThreadAttributeList(m_list, 1, 0, &size) &&
                  ::UpdateProcThreadAttribute(
                      m_list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                      StandardHandles::count * sizeof(HANDLE), nullptr, nullptr);
    }
    ~InheritOnly() {
        if (m_list)
            ::DeleteProcThreadAttributeList(m_list);
    }
    InheritOnly(const InheritOnly&) = delete;
    InheritOnly& operator=(const InheritOnly&) = delete;

    bool ready() const { return m_ready; }
    LPPROC_THREAD_ATTRIBUTE_LIST list() const { return m_list; }

private:
    std::vector<char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
    bool m_ready = false;
};

int LastError() {
    return static_cast<int>(::GetLastError());
}
} // namespace

// Windows makes no copies of a process.
std::optional<StartResult> ChildProcess::startHere(void (*)(), const StartOptions&) {
    return std::nullopt;
}

StartResult ChildProcess::start(const QString& program, const QStringList& arguments,
                                const StartOptions& options) {
    StandardHandles handles(options.input, options.output);
    if (!handles.valid())
        return {nullptr, LastError()};
    InheritOnly inherit(handles);
    if (!inherit.ready())
        return {nullptr, LastError()};

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles.input();
    startup.StartupInfo.hStdOutput = handles.output();
    startup.StartupInfo.hStdError = handles.error();
    startup.lpAttributeList = inherit.list();

    // A console program such as the encoder would otherwise open a console window of its own.
    DWORD flags = CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT;
    if (options.ownProcessGroup)
        flags |= CREATE_NEW_PROCESS_GROUP;

    const QString native = QDir::toNativeSeparators(program);
    std::wstring application = native.toStdWString();
    // CreateProcessW may write into the command line it is given.
    std::wstring line = WindowsCommandLine(native, arguments).toStdWString();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, flags, nullptr,
                          nullptr, &startup.StartupInfo, &started))
        return {nullptr, LastError()};
    ::CloseHandle(started.hThread);
    std::unique_ptr<ChildProcess> child(
        new ChildProcess(static_cast<pid_t>(started.dwProcessId), -1));
    child->m_handle = started.hProcess;
    return {std::move(child), 0};
}

// The program runs on to its own end; closing the handle only lets its number go.
ChildProcess::~ChildProcess() {
    ::CloseHandle(m_handle);
}

SystemHandle ChildProcess::endHandle() const {
    return reinterpret_cast<SystemHandle>(m_handle);
}

ProcessStatus ChildProcess::readStatus() {
    if (!m_status.running())
        return m_status;
    DWORD code = 0;
    const DWORD waited = ::WaitForSingleObject(m_handle, 0);
    if (waited == WAIT_TIMEOUT)
        return m_status;
    if (waited != WAIT_OBJECT_0 || !::GetExitCodeProcess(m_handle, &code))
        m_status = {ProcessStatus::State::Unknown, LastError()};
    else
        m_status = {ProcessStatus::State::Exited, static_cast<int>(code)};
    return m_status;
}

ProcessStatus ChildProcess::waitForEnd() {
    if (!m_status.running())
        return m_status;
    DWORD code = 0;
    if (::WaitForSingleObject(m_handle, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(m_handle, &code))
        m_status = {ProcessStatus::State::Unknown, LastError()};
    else
        m_status = {ProcessStatus::State::Exited, static_cast<int>(code)};
    return m_status;
}

// A program started from here runs in a process group of its own without a console: no
// console's Ctrl+C, Ctrl+Break or closing reaches it, so there is nothing to turn away.
void KeepRunningThroughStopSignals() {}

// Programs on Windows end with an exit code, never by a signal.
QString SignalText(int signal) {
    return QStringLiteral("signal %1").arg(signal);
}

bool LacksResource(int error) {
    return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ||
           error == ERROR_NO_SYSTEM_RESOURCES || error == ERROR_COMMITMENT_LIMIT ||
           error == ERROR_TOO_MANY_OPEN_FILES;
}
