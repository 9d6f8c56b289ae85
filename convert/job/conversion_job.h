#pragma once

#include "convert/job/job_command.h"
#include "convert/media/conversion_plan.h"
#include "platform/system/captured_output.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class JobServer;

// What every job of a run works with.
struct JobSettings {
    QString encoder;
    // The program that runs the jobs (JobServerPath).
    QString jobServer;
    // Empty when no sound decoder was found.
    QString soundDecoder;
    // Reads each encoder's progress output, for a display of the percent done.
    bool watchProgress = false;
};

// One file from the start of its conversion to its end. Its partial folder is made beside the
// output, for the encoder's file and those of its decoded sound and its picture copied at an
// even rate, and the job server, a process of its own, runs the decoder and the encoder, checks
// what was written and gives a whole file its final name. The server does all that even when the
// program is gone; the job only watches it.
class ConversionJob {
public:
    ConversionJob(QString source, QString output, ConversionPlan plan);
    ~ConversionJob();
    ConversionJob(const ConversionJob&) = delete;
    ConversionJob& operator=(const ConversionJob&) = delete;

    // Why a start failed: no partial folder could be made, or the job server could not run it.
    struct StartFailure {
        bool partialFile = false;
        int error = 0;
    };
    // Makes the job's files and has server run it; ended is called once it has ended, from the
    // signal of the watch on the server, so the job must outlive that call. On failure nothing
    // of the job is left behind.
    std::optional<StartFailure> start(const JobSettings& settings, JobServer& server,
                                      std::function<void()> ended);

    const QString& source() const { return m_source; }
    const QString& output() const { return m_output; }
    const QString& partial() const { return m_partial; }
    const ConversionPlan& plan() const { return m_plan; }
    // From the encoder's progress output, once it has told one.
    std::optional<int> percent() const { return m_percent; }
    // Reads what the encoder has told since the last read; true when its percent changed.
    bool readProgress();

    // Once ended: what the job reported. When it ended without a report (its server was
    // killed), its files are removed and the report says how the server ended, or that the
    // encoder's result is not known.
    JobReport report();
    // How long it ran, in seconds.
    double seconds() const { return double(m_clock.nsecsElapsed()) / 1e9; }

private:
    void removeFiles() const;

    QString m_source;
    QString m_output;
    ConversionPlan m_plan;
    QString m_partialFolder;
    QString m_partial;
    QString m_sound;
    QString m_frames;
    // The encoder's output when shared, then the job's report.
    CapturedOutput m_capture;
    // How the server ended, when it ended before it told this job's end.
    std::optional<RunOutcome> m_serverEnd;
    QByteArray m_tail;
    std::optional<int> m_percent;
    QElapsedTimer m_clock;
};
