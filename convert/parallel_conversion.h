#pragma once

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChildProcess;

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
};

// How one file of the list ended.
struct FileEnd {
    enum class Kind {
        Converted,
        Failed,
        // A later entry of a source an earlier entry converted; told once per source.
        Repeated
    };
    Kind kind = Kind::Failed;
    QString source;
    QString output;
    QString reason;
    // Converted, but the output holds no sound although the source has a sound track.
    bool withoutSound = false;
};

// A file whose encoder is running.
struct RunningFile {
    QString source;
    // From the encoder's progress output, once it has told one.
    std::optional<int> percent;
};

// Converts a list of files with up to jobs encoders at once, on the calling thread, deciding
// every file as the window's batch does one after the other: files start strictly in list
// order, and a file whose source or output is that of a running file waits for it to end, so
// that the output guard and the repeated-entry rule see what they would see in the window.
class ParallelConversion {
public:
    explicit ParallelConversion(ParallelRequest request);
    ~ParallelConversion();
    ParallelConversion(const ParallelConversion&) = delete;
    ParallelConversion& operator=(const ParallelConversion&) = delete;

    // Called as each file ends, in the order they end.
    std::function<void(const FileEnd&)> fileEnded;
    // Called when a file starts or ends, or an encoder tells a new percent.
    std::function<void()> progressChanged;

    // Returns when every file has ended, or after stopStarting() when the running ones have.
    void run();
    // No further file starts; the running encoders finish their files.
    void stopStarting();
    bool stopping() const { return m_stopping; }

    std::vector<RunningFile> running() const;
    // The files that have ended, repeated ones left out.
    int doneCount() const { return m_done; }
    // The files not started because starting stopped.
    int notStartedCount() const;

private:
    struct Encoder;

    QString outputFor(const QString& source) const;
    bool waitsForRunning(const QString& source, const QString& output) const;
    void startWhatCan();
    void decide(const QString& source, const QString& output);
    // Runs the file's started encoder until it ends, following its progress when piped.
    void watch(const QString& source, const QString& output, std::unique_ptr<ChildProcess> child);
    void readProgress(Encoder& encoder);
    void finish(Encoder* encoder);
    void tell(const FileEnd& end);

    struct Rules;
    ParallelRequest m_request;
    std::unique_ptr<Rules> m_rules;
    std::vector<std::unique_ptr<Encoder>> m_running;
    qsizetype m_next = 0;
    int m_done = 0;
    bool m_stopping = false;
    QObject m_context;
    QEventLoop m_loop;
};
