#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

// How a started program stands, as far as the last status read knows.
struct ProcessStatus {
    enum class State {
        Running,
        Exited,    // number is the exit code
        Signalled, // number is the signal that ended it
        Unknown    // the status could not be read
    };
    State state = State::Unknown;
    int number = 0;

    bool running() const { return state == State::Running; }
};

class ChildProcess;

// What a start attempt gave: the process, or the system's error number.
struct StartResult {
    std::unique_ptr<ChildProcess> process;
    int error = 0;
};

// What a start may do beyond the plain one.
struct StartOptions {
    // Gives the program's standard output to us through a pipe instead of /dev/null.
    bool pipeOutput = false;
    // Starts the program in a process group of its own, so that an interrupt typed at the
    // terminal reaches only us and we decide what becomes of the program.
    bool ownProcessGroup = false;
};

// One program started from an argument list, never through a shell. Its standard input,
// output and error are /dev/null unless the options say otherwise; it inherits the program's
// current folder and environment. The program is never signalled or stopped from here: it runs
// on to its own end, even after this object or the whole program is gone.
class ChildProcess {
public:
    static StartResult start(const QString& program, const QStringList& arguments,
                             const StartOptions& options = {});

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return m_pid; }
    // Becomes readable when the program ends; -1 when the system offers no such descriptor.
    int endDescriptor() const { return m_pidfd; }
    // The non-blocking read end of the output pipe; -1 without one, or once it is closed.
    int outputDescriptor() const { return m_output; }

    // What the program has written to the pipe so far and not yet read, without waiting. At
    // the end of its output the pipe is closed and outputDescriptor() answers -1.
    QByteArray readOutput();

    // Reads the exit status without waiting. Once the end has been seen it stays known.
    ProcessStatus readStatus();

    // Handles window events for up to the given time, and returns as soon as the program ends.
    void pause(int milliseconds);

private:
    ChildProcess(pid_t pid, int pidfd, int output) : m_pid(pid), m_pidfd(pidfd), m_output(output) {}
    bool hasEnded() const;

    pid_t m_pid;
    int m_pidfd; // -1 when the system offers none; then every pause takes its full time
    int m_output;
    ProcessStatus m_status{ProcessStatus::State::Running, 0};
};
