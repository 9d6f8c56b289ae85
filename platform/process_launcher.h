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

// One program started from an argument list, never through a shell. Its standard input,
// output and error are /dev/null; it inherits the program's current folder and environment.
// The program is never signalled or stopped from here: it runs on to its own end, even after
// this object or the whole program is gone.
class ChildProcess {
public:
    static StartResult start(const QString& program, const QStringList& arguments);

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return m_pid; }

    // Reads the exit status without waiting. Once the end has been seen it stays known.
    ProcessStatus readStatus();

    // Handles window events for up to the given time, and returns as soon as the program ends.
    void pause(int milliseconds);

private:
    ChildProcess(pid_t pid, int pidfd) : m_pid(pid), m_pidfd(pidfd) {}
    bool hasEnded() const;

    pid_t m_pid;
    int m_pidfd; // -1 when the system offers none; then every pause takes its full time
    ProcessStatus m_status{ProcessStatus::State::Running, 0};
};
