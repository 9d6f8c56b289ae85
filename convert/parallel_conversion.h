#pragma once

#include "convert/batch_host.h"
#include "convert/encoder_runner.h"
#include "convert/file_end.h"
#include "platform/process_launcher.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChildProcess;
class FileRules;

// What a conversion without a window works on.
struct ParallelRequest {
    // The files in list order; they are also the list that no output may replace.
    QStringList sources;
    // The output folder, or empty text for outputs beside their sources.
    QString outputFolder;
    QString encoder;
    // At most this many encoders at once.
    int jobs = 1;
    // Reads each encoder's progress output, for a display of the percent done.
    bool watchProgress = false;
    // Passes over a file whose output already stands whole and no older than its source.
    bool skipExisting = false;
};

// The most encoders that freeDescriptors open files allow at once, at least one: each running
// encoder holds some of ours, and the checks of finished files need a few more.
int JobsWithinDescriptors(int jobs, int freeDescriptors);

// A file whose encoder is running.
struct RunningFile {
    QString source;
    // From the encoder's progress output, once it has told one.
    std::optional<int> percent;
};

// Converts a list of files with up to jobs encoders at once, on the calling thread. Files start
// strictly in list order and are decided by the same rules as the window's batch; a file that
// those rules say may meet a running file waits for it to end, so every file is decided as it
// would be one after the other. Each encoder writes a partial file that is renamed to its output
// only when whole. A start that fails for want of a system resource while other encoders run
// waits for one of them to end and is tried again.
class ParallelConversion {
public:
    explicit ParallelConversion(ParallelRequest request);
    ~ParallelConversion();
    ParallelConversion(const ParallelConversion&) = delete;
    ParallelConversion& operator=(const ParallelConversion&) = delete;

    // Called as each entry ends, in the order they end.
    std::function<void(const FileEnd&)> fileEnded;
    // Called when a file starts or ends, or an encoder tells a new percent.
    std::function<void()> progressChanged;

    // Returns when every file has ended, or after stopStarting() when the running ones have.
    void run();
    // No further file starts; the running encoders finish their files.
    void stopStarting();
    bool stopping() const { return m_stopping; }

    std::vector<RunningFile> running() const;
    // The files that have ended, repeated entries left out.
    int doneCount() const { return m_done; }
    // The files not started because starting stopped.
    int notStartedCount() const;

private:
    struct Encoder;
    enum class Start { Decided, Running, Later };

    void startWhatCan();
    Start decide(const QString& source, const QString& output);
    // Runs the file's started program, its sound decoder or its encoder, until it ends.
    void watch(std::unique_ptr<Encoder> encoder);
    // Starts the file's encoder on its partial output, with its decoded sound if it has one.
    StartResult startEncoder(const Encoder& encoder) const;
    // Starts the encoder of a file whose sound decoder ended; false when it could not start,
    // with outcome saying why.
    bool encodeDecoded(Encoder& encoder, RunOutcome& outcome);
    void readProgress();
    void finish(Encoder* encoder);
    void tell(const FileEnd& end);

    ParallelRequest m_request;
    OutputChoice m_choice;
    std::unique_ptr<FileRules> m_rules;
    QString m_soundDecoder;
    std::vector<std::unique_ptr<Encoder>> m_running;
    qsizetype m_next = 0;
    int m_done = 0;
    bool m_stopping = false;
    QObject m_context;
    QTimer m_progressRead;
    QEventLoop m_loop;
};
