#pragma once

#include "convert/batch/batch_host.h"
#include "convert/batch/file_end.h"
#include "convert/job/conversion_job.h"
#include "convert/job/job_server.h"

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileRules;

// What the scheduler needs from the engine it runs for: the window or the command line.
class SchedulerFrontEnd {
public:
    virtual ~SchedulerFrontEnd() = default;

    // How many entries the run takes, fixed when it starts.
    virtual qsizetype entryCount() const = 0;
    // The source of the entry at position (from 0), read afresh; nothing when the entry is gone.
    virtual std::optional<QString> sourceAt(qsizetype position) = 0;
    // Readies the entry of source to be decided and answers its output; choice is the save
    // option the output was formed under.
    virtual QString prepare(const QString& source, OutputChoice& choice) = 0;
    // The save option as it stands now.
    virtual OutputChoice outputChoice() const = 0;
    // The list as it stands now, which no output may replace, and its revision.
    virtual const QStringList& entries() const = 0;
    virtual quint64 listRevision() const = 0;

    // A job has started, or has ended and is about to be decided.
    virtual void jobStarted(ConversionJob&) {}
    virtual void jobEnded(ConversionJob&) {}
    // An entry has ended, in the order entries end.
    virtual void entryEnded(const FileEnd& end) = 0;
};

// Runs the entries of a list as conversion jobs, up to jobs at once, on the calling thread.
// Entries start strictly in list order and are decided by the one set of rules; an entry that
// those rules say may meet a running file waits for it to end, so every entry is decided as it
// would be one after the other. A start that fails for want of a system resource while other
// jobs run waits for one of them to end and is tried again.
class ConversionScheduler {
public:
    ConversionScheduler(SchedulerFrontEnd& frontEnd, JobSettings settings, int jobs,
                        bool skipExisting = false);
    ~ConversionScheduler();
    ConversionScheduler(const ConversionScheduler&) = delete;
    ConversionScheduler& operator=(const ConversionScheduler&) = delete;

    // Called when a job starts or ends, or an encoder tells a new percent.
    std::function<void()> progressChanged;

    // Returns when every entry has ended, or after stopStarting() when the running ones have.
    void run();
    // No further entry starts; the running jobs finish their files.
    void stopStarting();
    bool stopping() const { return m_stopping; }

    const std::vector<std::unique_ptr<ConversionJob>>& running() const { return m_running; }
    // The entries that have ended, repeated entries left out.
    int doneCount() const { return m_done; }
    // The entries not started because starting stopped.
    int notStartedCount() const;

private:
    enum class Start { Decided, Running, Later };

    void startWhatCan();
    Start decide(const QString& source);
    Start start(std::unique_ptr<ConversionJob> job);
    void ended(ConversionJob* job);
    void readProgress();
    void tell(const FileEnd& end);

    SchedulerFrontEnd& m_frontEnd;
    JobSettings m_settings;
    int m_jobs;
    bool m_skipExisting;
    std::unique_ptr<FileRules> m_rules;
    JobServer m_server;
    std::vector<std::unique_ptr<ConversionJob>> m_running;
    qsizetype m_next = 0;
    int m_done = 0;
    bool m_stopping = false;
    // startWhatCan() runs again when asked while it runs (an event let through by the window).
    bool m_starting = false;
    bool m_startAgain = false;
    QObject m_context;
    QTimer m_progressRead;
    QEventLoop m_loop;
};
