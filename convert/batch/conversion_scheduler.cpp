/*
 * Runs a batch's entries as conversion jobs on the calling thread, in list order, and spins a
 * local event loop while any job runs. startWhatCan() walks entries from m_next: FileRules may
 * make an entry wait for a running file, and otherwise decide() ends it at once (repeated,
 * refused, skipped or with a failed plan) or starts a job. A job's end is queued back through
 * m_context to ended(), which tells its FileEnd and calls startWhatCan() again. The loop quits
 * once nothing runs, and the progress timer ticks only while jobs run with watchProgress set.
 */
#include "convert/batch/conversion_scheduler.h"

#include "convert/batch/file_rules.h"
#include "convert/batch/output_naming.h"
#include "platform/system/file_operations.h"
#include "platform/system/process_launcher.h"

namespace {
// An encoder tells its progress many times a second; reading it this often is enough for a
// display and keeps our own work while waiting small.
constexpr int ProgressReadIntervalMs = 200;
} // namespace

ConversionScheduler::ConversionScheduler(SchedulerFrontEnd& frontEnd, JobSettings settings,
                                         int jobs, bool skipExisting)
    : m_frontEnd(frontEnd), m_settings(std::move(settings)), m_jobs(std::max(1, jobs)),
      m_skipExisting(skipExisting), m_rules(std::make_unique<FileRules>()),
      m_server(m_settings.jobServer) {
    QObject::connect(&m_progressRead, &QTimer::timeout, &m_context, [this] { readProgress(); });
}

ConversionScheduler::~ConversionScheduler() = default;

void ConversionScheduler::run() {
    if (m_frontEnd.entryCount() > 0)
        m_server.startEarly();
    startWhatCan();
    // When nothing started, every entry was decided at once and no loop is needed.
    if (!m_running.empty())
        m_loop.exec();
}

void ConversionScheduler::stopStarting() {
    m_stopping = true;
    if (m_running.empty())
        m_loop.quit();
}

int ConversionScheduler::notStartedCount() const {
    // m_next counts entries passed: with 10 entries and m_next at 4 when starting stops, 6 were
    // not started, including one left waiting.
    return m_stopping ? static_cast<int>(m_frontEnd.entryCount() - m_next) : 0;
}

void ConversionScheduler::startWhatCan() {
    // A nested call only marks m_startAgain, and the outer call loops again, so entries are never
    // decided from two frames at once.
    if (m_starting) {
        m_startAgain = true;
        return;
    }
    m_starting = true;
    do {
        m_startAgain = false;
        while (!m_stopping && m_next < m_frontEnd.entryCount() &&
               static_cast<int>(m_running.size()) < m_jobs) {
            const std::optional<QString> source = m_frontEnd.sourceAt(m_next);
            // An entry that is gone is passed over untold. A break leaves m_next on the entry, so
            // it is tried again after a job ends and list order holds.
            if (source &&
                (m_rules->mustWait(*source, OutputFor(*source, m_frontEnd.outputChoice())) ||
                 decide(*source) == Start::Later))
                break;
            ++m_next;
        }
    } while (m_startAgain);
    m_starting = false;
    // This also ends run() when the last job ends after stopStarting(), or when nothing could
    // start.
    if (m_running.empty())
        m_loop.quit();
}

ConversionScheduler::Start ConversionScheduler::decide(const QString& source) {
    FileRules& rules = *m_rules;
    // A repeated entry is told before prepare(), so it is never readied.
    if (const FileRules::Earlier earlier = rules.earlier(source);
        earlier != FileRules::Earlier::None) {
        tell(rules.repeated(source, OutputFor(source, m_frontEnd.outputChoice()), earlier));
        return Start::Decided;
    }
    OutputChoice choice;
    const QString output = m_frontEnd.prepare(source, choice);
    const QString refused =
        rules.refusal(source, output, choice, m_frontEnd.entries(), m_frontEnd.listRevision());
    if (!refused.isEmpty()) {
        tell(rules.failed(source, output, refused));
        return Start::Decided;
    }
    ConversionPlan plan = PlanFor(source, !m_settings.soundDecoder.isEmpty());
    // The existing-output check comes before the plan's failure, so a whole output is kept even
    // when the plan fails.
    if (m_skipExisting && AlreadyConverted(source, output)) {
        tell(rules.skipped(source, output, plan));
        return Start::Decided;
    }
    if (const QString reason = PlanFailureReason(plan); !reason.isEmpty()) {
        tell(rules.failed(source, output, reason));
        return Start::Decided;
    }
    return start(std::make_unique<ConversionJob>(source, output, std::move(plan)));
}

ConversionScheduler::Start ConversionScheduler::start(std::unique_ptr<ConversionJob> job) {
    ConversionJob* const started = job.get();
    const auto failure = job->start(m_settings, m_server, [this, started] {
        // The watch that called must outlive its own signal; the rest waits for the loop.
        QMetaObject::invokeMethod(
            &m_context, [this, started] { ended(started); }, Qt::QueuedConnection);
    });
    if (failure) {
        // Waiting helps only if a running job will free the resource; the job is dropped and the
        // entry is retried later, otherwise it fails.
        if (LacksResource(failure->error) && !m_running.empty())
            return Start::Later;
        const QString reason =
            failure->partialFile
                ? QStringLiteral("no file to write its output into could be made beside %1 (%2)")
                      .arg(job->output(), SystemErrorText(failure->error))
                : QStringLiteral("the job server %1 could not be started (%2)")
                      .arg(m_settings.jobServer, SystemErrorText(failure->error));
        tell(m_rules->failed(job->source(), job->output(), reason));
        return Start::Decided;
    }
    m_rules->started(job->source(), job->output());
    if (m_settings.watchProgress && !m_progressRead.isActive())
        m_progressRead.start(ProgressReadIntervalMs);
    m_running.push_back(std::move(job));
    m_frontEnd.jobStarted(*started);
    if (progressChanged)
        progressChanged();
    return Start::Running;
}

void ConversionScheduler::ended(ConversionJob* job) {
    const auto found = std::find_if(m_running.begin(), m_running.end(),
                                    [job](const auto& item) { return item.get() == job; });
    std::unique_ptr<ConversionJob> ended = std::move(*found);
    m_running.erase(found);
    if (m_running.empty())
        m_progressRead.stop();
    m_frontEnd.jobEnded(*ended);
    const JobReport report = ended->report();
    FileEnd end =
        m_rules->ended(ended->source(), ended->output(), ended->partial(), report, ended->plan());
    // The rules do not know the encoder's time, so it is added here.
    end.seconds = ended->seconds();
    tell(end);
    startWhatCan();
}

void ConversionScheduler::readProgress() {
    bool changed = false;
    for (const auto& job : m_running)
        changed = job->readProgress() || changed;
    if (changed && progressChanged)
        progressChanged();
}

void ConversionScheduler::tell(const FileEnd& end) {
    // Repeated entries are not counted, as doneCount() promises.
    if (end.kind != FileEnd::Kind::Repeated)
        ++m_done;
    m_frontEnd.entryEnded(end);
}
