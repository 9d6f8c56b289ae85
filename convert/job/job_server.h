#pragma once

#include "common/path_helpers.h"
#include "convert/job/job_command.h"
#include "convert/job/run_outcome.h"
#include "platform/system/system_handle.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class CapturedOutput;
class ChannelWatch;
class ChildProcess;

// The process that runs a run's jobs: started once, from the job server's program, and sent each
// job's command. It runs each job on a thread to the job's end, whatever becomes of the program
// afterwards, and ends once the program has closed its side and its last job has ended. A job
// that waits for others holds no thread. One process for the run, not one for each file, keeps the
// cost of a file's start small in a program as large as the window's.
class JobServer {
public:
    // program is the job server's program file (JobServerPath).
    explicit JobServer(QString program);
    ~JobServer();
    JobServer(const JobServer&) = delete;
    JobServer& operator=(const JobServer&) = delete;

    // Called once for a job that has ended: with nothing when its end was told, which puts its
    // report at the end of its output; with how the server ended when it ended first.
    using EndCall = std::function<void(const std::optional<RunOutcome>& serverEnd)>;

    // Sends command to the server, starting one when none runs. output receives the encoder's
    // output when the command shares it, and the job's report at its end. ended is called from
    // the signal of the watch on the server. Answers 0, or the system's error number when no
    // server could be started or reached.
    int run(const JobCommand& command, const CapturedOutput& output, EndCall ended);
    // Starts a server now, when none runs, so that it is ready by the time the first job is
    // sent: its start then goes on while the program reads the first source. A server that
    // cannot start is tried again, and told, by run.
    void startEarly();

private:
    int start();
    void readChannel();
    // The server has gone: every job it had not told the end of ends with it.
    void serverGone();

    QString m_program;
    std::unique_ptr<ChildProcess> m_process;
    SystemHandle m_channel = NoHandle;
    std::unique_ptr<ChannelWatch> m_watch;
    QByteArray m_arrived;
    quint64 m_nextId = 1;
    std::map<quint64, EndCall> m_waiting;
};

// The job server's program in the program folder, beside the encoder.
QString JobServerPath(const QString& programFolder, PathStyle style = NativePathStyle);

// The server's side: runs the jobs whose commands come on channel until the program closes it,
// then waits for the jobs still running.
void ServeJobs(SystemHandle channel);
// The same on standard input, where the program puts the channel's other end: the job server
// program's whole work.
void ServeJobsOnInput();
