#pragma once

#include "platform/system/system_handle.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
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
    // Starts the program in a process group of its own, so that an interrupt typed at the
    // terminal reaches only us and we decide what becomes of the program.
    bool ownProcessGroup = false;
    // Gives the program this handle as its standard output, such as a capture's.
    SystemHandle output = NoHandle;
    // Gives the program this handle as its standard input in place of the null device.
    SystemHandle input = NoHandle;
};

// One program started from an argument list, never through a shell. Its standard input,
// output and error are /dev/null unless the options say otherwise; it inherits the program's
// current folder and environment. The program is never signalled or stopped from here: it runs
// on to its own end, even after this object or the whole program is gone.
class ChildProcess {
public:
    static StartResult start(const QString& program, const QStringList& arguments,
                             const StartOptions& options = {});
    // Runs body in a copy of this process, which ends once body returns; standard files, signals
    // and process group as start gives them, and no other file of ours. A copy needs no program
    // loaded and starts in a fraction of the time, but only a process of one thread can be copied
    // safely (another could hold a lock the copy would wait on for ever): nothing when this one has
    // more, or where the system makes no copies.
    static std::optional<StartResult> startHere(void (*body)(), const StartOptions& options = {});

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return m_pid; }
    // Becomes ready when the program ends (readable, or signalled, as the system has it);
    // NoHandle when the system offers none. On Windows it is the process's own handle.
    SystemHandle endHandle() const;

    // Reads the exit status without waiting. Once the end has been seen it stays known.
    ProcessStatus readStatus();

    // Blocks until the program has ended and answers how: on a thread that does nothing but
    // wait, or for a program already seen to be ending; never otherwise on the window's thread.
    ProcessStatus waitForEnd();

private:
    ChildProcess(pid_t pid, int pidfd) : m_pid(pid), m_pidfd(pidfd) {}

    pid_t m_pid;
    int m_pidfd; // -1 when the system offers none
    ProcessStatus m_status{ProcessStatus::State::Running, 0};
#ifdef Q_OS_WIN
    // The process's handle, held so that its end can be waited for and its number is not
    // given to another process meanwhile.
    void* m_handle = nullptr;
#endif
};

// Lets the calling process run on through an interrupt, a hang-up or a polite request to end:
// the job server must see its encoders to the end whatever becomes of the program that
// started it. Programs it starts get the usual signal state back.
void KeepRunningThroughStopSignals();

// The system's words for a signal that ended a program, as "Killed".
QString SignalText(int signal);

// True when a start, or an opening of a file, failed for want of something that a running
// program gives back when it ends (processes, open files, memory): it may well work once one
// has ended.
bool LacksResource(int error);
