#include "convert/job/job_server.h"

#include "convert/job/job_run.h"
#include "platform/system/captured_output.h"
#include "platform/system/channel_watch.h"
#include "platform/system/message_channel.h"
#include "platform/system/process_launcher.h"

#include <QtEndian>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// Each command travels as its length, then the command; the job's output travels along with
// the length.
constexpr qsizetype LengthBytes = 4;
// No command comes near this; anything longer means the two sides are out of step.
constexpr quint32 LongestCommand = 64 * 1024 * 1024;

QByteArray Frame(const QByteArray& command) {
    QByteArray frame(LengthBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(command.size()), frame.data());
    return frame + command;
}

// The server tells each job's end by its number, on a line of its own.
QByteArray EndNotice(quint64 id) {
    return QByteArray::number(id) + '\n';
}
} // namespace

QString JobServerPath(const QString& programFolder, PathStyle style) {
    return ProgramInFolder(programFolder, QStringLiteral("reelwright-job-server"), style);
}

JobServer::JobServer(QString program) : m_program(std::move(program)) {}

JobServer::~JobServer() {
    // The server sees its side close, lets the running jobs finish and ends.
    m_watch.reset();
    CloseChannel(m_channel);
}

int JobServer::run(const JobCommand& command, const CapturedOutput& output, EndCall ended) {
    // A server that has gone since the last job is replaced once.
    for (int attempt = 0;; ++attempt) {
        if (m_channel == NoHandle) {
            if (const int error = start())
                return error;
        }
        const quint64 id = m_nextId++;
        const int error = SendOnChannel(m_channel, Frame(EncodeJobCommand(id, command)),
                                        output.handle(), m_process.get());
        if (error == 0) {
            m_waiting.emplace(id, std::move(ended));
            return 0;
        }
        serverGone();
        if (attempt > 0)
            return error;
    }
}

void JobServer::startEarly() {
    if (m_channel == NoHandle)
        start();
}

int JobServer::start() {
    const ChannelPair channel = OpenChannelPair();
    if (channel.error != 0)
        return channel.error;
    // A copy of the program skips loading the server's program and its libraries, the larger
    // part of its start.
    const StartOptions options{.ownProcessGroup = true, .input = channel.theirs};
    std::optional<StartResult> copied = ChildProcess::startHere(ServeJobsOnInput, options);
    StartResult started = copied ? std::move(*copied) : ChildProcess::start(m_program, {}, options);
    CloseChannel(channel.theirs);
    if (!started.process) {
        CloseChannel(channel.ours);
        return started.error;
    }
    m_process = std::move(started.process);
    m_channel = channel.ours;
    m_watch = std::make_unique<ChannelWatch>(m_channel, [this] { readChannel(); });
    return 0;
}

void JobServer::readChannel() {
    bool ended = false;
    m_arrived += ReadArrived(m_channel, ended);
    for (qsizetype end = m_arrived.indexOf('\n'); end >= 0; end = m_arrived.indexOf('\n')) {
        const quint64 id = m_arrived.left(end).toULongLong();
        m_arrived.remove(0, end + 1);
        const auto found = m_waiting.find(id);
        if (found == m_waiting.end())
            continue;
        const EndCall call = std::move(found->second);
        m_waiting.erase(found);
        call(std::nullopt);
    }
    if (ended)
        serverGone();
}

void JobServer::serverGone() {
    m_watch.reset();
    CloseChannel(m_channel);
    m_channel = NoHandle;
    m_arrived.clear();
    // Its side of the channel closes only as it ends, so this wait is short.
    const RunOutcome end = OutcomeOf(m_process->waitForEnd());
    m_process.reset();
    const std::map<quint64, EndCall> waiting = std::exchange(m_waiting, {});
    for (const auto& [id, call] : waiting)
        call(end);
}

namespace {
struct QueuedJob {
    quint64 id = 0;
    JobCommand command;
    SystemHandle output = NoHandle;
};

// The server's jobs and the threads that run them. A thread runs the waiting jobs one after
// another and ends when none is left, so no job holds a thread before it runs: on Linux each
// thread counts against the user's limit on processes, which the encoders need. A job whose start
// lacks processes, memory or open files while others run goes back to the front of the queue,
// its thread ends, and no more jobs run at once than ran then: it is run again as soon as one of
// them has ended.
class JobPool {
public:
    explicit JobPool(SystemHandle channel) : m_channel(channel) {}

    // Called from the thread that reads the commands.
    void add(QueuedJob job) {
        std::unique_lock hold(m_lock);
        m_waiting.push_back(std::move(job));
        if (m_threads >= m_most)
            return;
        ++m_threads;
        try {
            std::thread([this] {
                std::unique_lock held(m_lock);
                work(held);
            }).detach();
        } catch (const std::system_error&) {
            if (m_threads > 1) {
                // The threads there are take it once their jobs end.
                --m_threads;
                m_most = m_threads;
                return;
            }
            // Without a thread of its own the job still runs, here, before the next is read.
            work(hold);
        }
    }

    // Tells the end of a job that is not run.
    void tellEnd(quint64 id) {
        const std::lock_guard hold(m_lock);
        SendOnChannel(m_channel, EndNotice(id));
    }

    void waitForAll() {
        std::unique_lock hold(m_lock);
        m_threadEnded.wait(hold, [this] { return m_threads == 0; });
    }

private:
    // A thread's work, with the lock held; it is held again on the return. The thread counted in
    // m_threads, it is no longer once this returns.
    void work(std::unique_lock<std::mutex>& hold) {
        while (!m_waiting.empty() && m_running < m_most) {
            QueuedJob job = std::move(m_waiting.front());
            m_waiting.pop_front();
            ++m_running;
            hold.unlock();
            const std::optional<JobReport> report =
                TryJob(job.command, job.output, [this] { return othersRunning(); });
            if (report) {
                WriteToCapture(job.output, ReportLine(*report));
                CloseSystemHandle(job.output);
            }
            hold.lock();
            --m_running;
            if (report) {
                SendOnChannel(m_channel, EndNotice(job.id));
                continue;
            }
            m_waiting.push_front(std::move(job));
            // With none left running, nothing would run it again but this thread.
            if (m_running > 0) {
                m_most = m_running;
                break;
            }
        }
        --m_threads;
        m_threadEnded.notify_all();
    }

    bool othersRunning() {
        const std::lock_guard hold(m_lock);
        return m_running > 1;
    }

    const SystemHandle m_channel;
    // Guards all below, and the channel's sending side.
    std::mutex m_lock;
    std::condition_variable m_threadEnded;
    std::deque<QueuedJob> m_waiting;
    int m_threads = 0;
    int m_running = 0;
    // The most jobs that run at once: lowered when the system lacked what another needed.
    int m_most = std::numeric_limits<int>::max();
};
} // namespace

void ServeJobsOnInput() {
    ServeJobs(StandardInputHandle());
}

void ServeJobs(SystemHandle channel) {
    KeepRunningThroughStopSignals();
    JobPool pool(channel);
    for (;;) {
        const Received length = ReceiveFromChannel(channel, LengthBytes);
        if (length.bytes.isEmpty())
            break;
        const quint32 size = qFromBigEndian<quint32>(length.bytes.constData());
        const Received body =
            size <= LongestCommand ? ReceiveFromChannel(channel, size) : Received{};
        auto decoded = DecodeJobCommand(body.bytes);
        if (!decoded) {
            // Out of step with the program: nothing further can be read right.
            CloseSystemHandle(length.handle);
            break;
        }
        const quint64 id = decoded->first;
        if (length.handle == NoHandle) {
            // With nowhere to put its report the job is not run; the program removes its files.
            pool.tellEnd(id);
            continue;
        }
        pool.add({id, std::move(decoded->second), length.handle});
    }
    pool.waitForAll();
}
