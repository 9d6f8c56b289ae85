#include "convert/conversion_job.h"

#include "convert/encoder_progress.h"
#include "convert/job_supervisor.h"
#include "convert/partial_output.h"
#include "convert/sound_decoding.h"
#include "platform/file_operations.h"
#include "platform/process_launcher.h"

#include <QSocketNotifier>
#include <QTimer>

namespace {
// Without an end descriptor from the system, the status is read this often instead.
constexpr int StatusPollIntervalMs = 100;
// Enough of the output's end to hold one progress mark cut in two by a read, and the whole
// report that ends it.
constexpr qsizetype OutputTailBytes = 256;
} // namespace

ConversionJob::ConversionJob(QString source, QString output, ConversionPlan plan)
    : m_source(std::move(source)), m_output(std::move(output)), m_plan(std::move(plan)) {}

ConversionJob::~ConversionJob() = default;

std::optional<ConversionJob::StartFailure> ConversionJob::start(const JobSettings& settings,
                                                                std::function<void()> ended) {
    const PartialOutput partial = CreatePartialOutput(m_output);
    if (partial.path.isEmpty())
        return StartFailure{true, partial.error};
    m_partial = partial.path;
    JobCommand command;
    command.output = m_output;
    command.partial = m_partial;
    command.encoder = settings.encoder;
    command.plainEncoderArguments = PlannedEncoderArguments(m_source, m_partial, m_plan);
    command.shareProgress = settings.watchProgress;
    // Without a file for it the sound is not decoded: the file converts as the encoder alone
    // converts it.
    if (m_plan.decodeSound) {
        m_sound = CreateSoundFile(m_output).path;
        if (!m_sound.isEmpty()) {
            command.sound = m_sound;
            command.decoder = settings.soundDecoder;
            command.decoderArguments = SoundDecoderArguments(m_source, m_sound, m_plan.soundShift);
            command.encoderArguments =
                PlannedEncoderArguments(m_source, m_partial, m_plan, m_sound);
        }
    }
    StartResult started = ChildProcess::startCopy([command] { return SuperviseJob(command); },
                                                  {.captureOutput = true, .ownProcessGroup = true});
    if (!started.process) {
        removeFiles();
        return StartFailure{false, started.error};
    }
    m_supervisor = std::move(started.process);
    m_clock.start();
    watchEnd(std::move(ended));
    return std::nullopt;
}

void ConversionJob::watchEnd(std::function<void()> ended) {
    const auto seen = [this, ended] {
        if (m_ending || m_supervisor->readStatus().running())
            return;
        m_ending = true;
        ended();
    };
    if (m_supervisor->endDescriptor() >= 0) {
        m_endWatch =
            std::make_unique<QSocketNotifier>(m_supervisor->endDescriptor(), QSocketNotifier::Read);
        QObject::connect(m_endWatch.get(), &QSocketNotifier::activated, &m_context, seen);
    } else {
        m_statusPoll = std::make_unique<QTimer>();
        QObject::connect(m_statusPoll.get(), &QTimer::timeout, &m_context, seen);
        m_statusPoll->start(StatusPollIntervalMs);
    }
}

bool ConversionJob::readProgress() {
    m_tail += m_supervisor->readOutput();
    const std::optional<int> percent = ProgressPercentIn(m_tail);
    m_tail = m_tail.right(OutputTailBytes);
    if (!percent || percent == m_percent)
        return false;
    m_percent = percent;
    return true;
}

JobReport ConversionJob::report() {
    m_tail += m_supervisor->readOutput();
    const RunOutcome supervisor = OutcomeOf(m_supervisor->readStatus());
    m_endWatch.reset();
    m_statusPoll.reset();
    // Its descriptors go back before its file is checked, which needs one of them when every
    // other is taken by running jobs.
    m_supervisor.reset();
    if (const std::optional<JobReport> report = ReportAtEnd(m_tail))
        return *report;
    // Stopped before it could tell: whatever it left is not known to be whole.
    removeFiles();
    JobReport report;
    report.encoder = supervisor.kind == RunOutcome::Kind::Signalled
                         ? supervisor
                         : RunOutcome{RunOutcome::Kind::Unknown, 0};
    return report;
}

void ConversionJob::removeFiles() const {
    RemoveFile(m_partial);
    if (!m_sound.isEmpty())
        RemoveFile(m_sound);
}
