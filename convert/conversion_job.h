#pragma once

#include "convert/conversion_plan.h"
#include "convert/job_command.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ChildProcess;
class QSocketNotifier;
class QTimer;

// What every job of a run works with.
struct JobSettings {
    QString encoder;
    // Empty when no sound decoder was found.
    QString soundDecoder;
    // Reads each encoder's progress output, for a display of the percent done.
    bool watchProgress = false;
};

// One file from the start of its conversion to its end. Its partial file (and the file for its
// decoded sound) are made beside the output, and its supervisor, a process of its own, runs the
// decoder and the encoder, checks what was written and gives a whole file its final name. The
// supervisor does all that even when the program is gone; the job only watches it.
class ConversionJob {
public:
    ConversionJob(QString source, QString output, ConversionPlan plan);
    ~ConversionJob();
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    // Why a start failed: no partial file could be made, or the supervisor could not start.
    struct StartFailure {
        bool partialFile = false;
        int error = 0;
    };
    // Makes the job's files and starts its supervisor; ended is called once it has ended, from
    // the signal of the watch on it, so the job must outlive that call. On failure nothing of
    // the job is left behind.
    std::optional<StartFailure> start(const JobSettings& settings, std::function<void()> ended);

    const QString& source() const { return m_source; }
    const QString& output() const { return m_output; }
    const QString& partial() const { return m_partial; }
    const ConversionPlan& plan() const { return m_plan; }
    // From the encoder's progress output, once it has told one.
    std::optional<int> percent() const { return m_percent; }
    // Reads what the encoder has told since the last read; true when its percent changed.
    bool readProgress();

    // Once ended: what the supervisor reported. When it ended without a report (it was killed),
    // its files are removed and the report says how it ended.
    JobReport report();
    // How long it ran, in seconds.
    double seconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }

private:
    void watchEnd(std::function<void()> ended);
    void removeFiles() const;

    QString m_source;
    QString m_output;
    ConversionPlan m_plan;
    QString m_partial;
    QString m_sound;
    // Declared before the watches, which must go before the descriptor they watch closes.
    std::unique_ptr<ChildProcess> m_supervisor;
    std::unique_ptr<QSocketNotifier> m_endWatch;
    std::unique_ptr<QTimer> m_statusPoll;
    QObject m_context;
    bool m_ending = false;
    QByteArray m_tail;
    std::optional<int> m_percent;
    QElapsedTimer m_clock;
};
