#pragma once

#include "convert/batch/batch_host.h"
#include "convert/batch/conversion_scheduler.h"
#include "convert/batch/file_end.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What a conversion without a window works on.
struct ParallelRequest {
    // The files in list order; they are also the list that no output may replace.
    QStringList sources;
    // The output folder, or empty text for outputs beside their sources.
    QString outputFolder;
    QString encoder;
    // The program that runs the jobs (JobServerPath).
    QString jobServer;
    // At most this many encoders at once.
    int jobs = 1;
    // Reads each encoder's progress output, for a display of the percent done.
    bool watchProgress = false;
    // Passes over a file whose output already stands whole and no older than its source.
    bool skipExisting = false;
};

// The most encoders that freeDescriptors open files allow at once, at least one: each running
// job holds some of ours, and the checks of finished files need a few more.
int JobsWithinDescriptors(int jobs, int freeDescriptors);

// A file whose encoder is running.
struct RunningFile {
    QString source;
    // From the encoder's progress output, once it has told one.
    std::optional<int> percent;
};

// Converts a fixed list of files with up to jobs encoders at once, on the calling thread, as
// jobs of one scheduler: the same jobs and rules as the window's batch, several at a time.
class ParallelConversion : private SchedulerFrontEnd {
public:
    explicit ParallelConversion(ParallelRequest request);
    ~ParallelConversion() override;
    ParallelConversion(const ParallelConversion&) = delete;
    ParallelConversion& operator=(const ParallelConversion&) = delete;

    // Called as each entry ends, in the order they end.
    std::function<void(const FileEnd&)> fileEnded;
    // Called when a file starts or ends, or an encoder tells a new percent.
    std::function<void()> progressChanged;

    // Returns when every file has ended, or after stopStarting() when the running ones have.
    void run();
    // No further file starts; the running encoders finish their files.
    void stopStarting() { m_scheduler.stopStarting(); }
    bool stopping() const { return m_scheduler.stopping(); }

    std::vector<RunningFile> running() const;
    // The files that have ended, repeated entries left out.
    int doneCount() const { return m_scheduler.doneCount(); }
    // The files not started because starting stopped.
    int notStartedCount() const { return m_scheduler.notStartedCount(); }

private:
    qsizetype entryCount() const override { return m_request.sources.size(); }
    std::optional<QString> sourceAt(qsizetype position) override {
        return m_request.sources[position];
    }
    QString prepare(const QString& source, OutputChoice& choice) override;
    OutputChoice outputChoice() const override { return m_choice; }
    const QStringList& entries() const override { return m_request.sources; }
    // The list never changes during a run, so one revision stands for it throughout.
    quint64 listRevision() const override { return 1; }
    void entryEnded(const FileEnd& end) override;

    ParallelRequest m_request;
    OutputChoice m_choice;
    ConversionScheduler m_scheduler;
};
