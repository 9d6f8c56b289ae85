#include "platform/system/process_launcher.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// Children whose waiting object went away before they ended. They are collected later so that
// none is left behind as a zombie, and none is ever waited for with blocking. Jobs start and
// end their programs on threads of their own.
std::mutex PendingChildrenLock;

std::vector<pid_t>& PendingChildren() {
    static std::vector<pid_t> pending;
    return pending;
}

void CollectEndedChildren() {
    const std::lock_guard lock(PendingChildrenLock);
    auto& pending = PendingChildren();
    std::erase_if(pending, [](pid_t pid) {
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(pid, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        return result != 0;
    });
}

// The program and its arguments in the file system's encoding, as the argument vector of a new
// process: pointers into the encoded texts, ending with a null pointer.
class ArgumentVector {
public:
    ArgumentVector(const QString& program, const QStringList& arguments) {
        m_encoded.reserve(static_cast<size_t>(arguments.size()) + 1);
        m_encoded.push_back(QFile::encodeName(program));
        for (const QString& argument : arguments)
            m_encoded.push_back(QFile::encodeName(argument));
        m_pointers.reserve(m_encoded.size() + 1);
        for (QByteArray& text : m_encoded)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
    }
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    const char* program() const { return m_pointers.front(); }
    char* const* data() const { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_encoded;
    std::vector<char*> m_pointers;
};

// The spawn settings of one start, freed on every way out of start().
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // Standard input from input, or /dev/null when it is -1; standard output on output, or on
    // /dev/null when it is -1; standard error on /dev/null; and no other file of ours.
    void routeStandardFiles(SystemHandle inputHandle, SystemHandle outputHandle) {
        const int input = static_cast<int>(inputHandle);
        const int output = static_cast<int>(outputHandle);
        if (input >= 0)
            posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (output >= 0)
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // The encoder must not hold on to any file of ours, such as the window system connection.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }

    // A clean signal state, whatever the program blocks or ignores itself, and with
    // ownProcessGroup a process group of its own.
    void startWithCleanSignals(bool ownProcessGroup) {
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownProcessGroup) {
            posix_spawnattr_setpgroup(&attributes, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        posix_spawnattr_setflags(&attributes, flags);
    }
};

// With the end-of-child signal ignored, as some launchers leave it, the system reaps children
// itself and their exit status can never be read; waiting needs the default disposition.
void RestoreChildEndSignal() {
    struct sigaction current {};
    if (::sigaction(SIGCHLD, nullptr, &current) != 0)
        return;
    if (current.sa_handler != SIG_IGN && (current.sa_flags & SA_NOCLDWAIT) == 0)
        return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(SIGCHLD, &standard, nullptr);
}

// How a collected child ended; a stopped one counts as still running.
ProcessStatus StatusOf(int status) {
    if (WIFEXITED(status))
        return {ProcessStatus::State::Exited, WEXITSTATUS(status)};
    if (WIFSIGNALED(status))
        return {ProcessStatus::State::Signalled, WTERMSIG(status)};
    return {ProcessStatus::State::Running, 0};
}

int OpenPidfd(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

bool OneThread() {
    return QDir(QStringLiteral("/proc/self/task"))
               .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
               .size() == 1;
}

// In a copy of this process, before it runs anything of its own: what start gives a program
// through its spawn settings.
void SetUpCopy(const StartOptions& options) {
    if (options.ownProcessGroup)
        ::setpgid(0, 0);
    // Above the standard files, so that placing one cannot close it, even when the program was
    // started with some of them closed.
    const int null = ::fcntl(::open("/dev/null", O_RDWR), F_DUPFD, STDERR_FILENO + 1);
    const int input = options.input >= 0 ? static_cast<int>(options.input) : null;
    const int output = options.output >= 0 ? static_cast<int>(options.output) : null;
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            ::signal(signal, SIG_DFL);
    }
}
} // namespace

std::optional<StartResult> ChildProcess::startHere(void (*body)(), const StartOptions& options) {
    if (!OneThread())
        return std::nullopt;
    RestoreChildEndSignal();
    CollectEndedChildren();
    const pid_t pid = ::fork();
    if (pid < 0)
        return StartResult{nullptr, errno};
    if (pid == 0) {
        SetUpCopy(options);
        body();
        // Nothing of the program this was copied from is ended or written out twice.
        ::_exit(0);
    }
    return StartResult{std::unique_ptr<ChildProcess>(new ChildProcess(pid, OpenPidfd(pid))), 0};
}

StartResult ChildProcess::start(const QString& program, const QStringList& arguments,
                                const StartOptions& options) {
    RestoreChildEndSignal();
    CollectEndedChildren();

    const ArgumentVector argv(program, arguments);
    SpawnSettings settings;
    settings.routeStandardFiles(options.input, options.output);
    settings.startWithCleanSignals(options.ownProcessGroup);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv.program(), &settings.actions, &settings.attributes,
                                    argv.data(), environ);
    if (error != 0)
        return {nullptr, error};
    return {std::unique_ptr<ChildProcess>(new ChildProcess(pid, OpenPidfd(pid))), 0};
}

ChildProcess::~ChildProcess() {
    if (m_pidfd >= 0)
        ::close(m_pidfd);
    if (m_status.running()) {
        {
            const std::lock_guard lock(PendingChildrenLock);
            PendingChildren().push_back(m_pid);
        }
        CollectEndedChildren();
    }
}

SystemHandle ChildProcess::endHandle() const {
    return m_pidfd >= 0 ? m_pidfd : NoHandle;
}

ProcessStatus ChildProcess::readStatus() {
    if (!m_status.running())
        return m_status;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(m_pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == m_pid) {
        m_status = StatusOf(status);
    } else if (result < 0) {
        // Someone else collected it: it has ended, but how is lost.
        m_status = {ProcessStatus::State::Unknown, errno};
    }
    return m_status;
}

ProcessStatus ChildProcess::waitForEnd() {
    while (m_status.running()) {
        int status = 0;
        const pid_t result = ::waitpid(m_pid, &status, 0);
        if (result == m_pid)
            m_status = StatusOf(status);
        else if (result < 0 && errno != EINTR) {
            m_status = {ProcessStatus::State::Unknown, errno};
        }
    }
    return m_status;
}

void KeepRunningThroughStopSignals() {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE})
        ::signal(signal, SIG_IGN);
}

QString SignalText(int signal) {
    return QString::fromLocal8Bit(strsignal(signal));
}

bool LacksResource(int error) {
    return error == EAGAIN || error == EMFILE || error == ENFILE || error == ENOMEM;
}
