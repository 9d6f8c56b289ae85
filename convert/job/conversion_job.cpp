#include "convert/job/conversion_job.h"

#include "convert/job/encoder_arguments.h"
#include "convert/job/encoder_progress.h"
#include "convert/job/frame_filling.h"
#include "convert/job/job_server.h"
#include "convert/job/partial_output.h"
#include "convert/job/sound_decoding.h"
#include "platform/system/ansi_characters.h"
#include "platform/system/file_operations.h"

#include <QFileInfo>

namespace {
// Enough of the output's end to hold one progress mark cut in two by a read, and the whole
// report that ends it.
constexpr qsizetype OutputTailBytes = 256;
} // namespace

ConversionJob::ConversionJob(QString source, QString output, ConversionPlan plan)
    : m_source(std::move(source)), m_output(std::move(output)), m_plan(std::move(plan)) {}

ConversionJob::~ConversionJob() = default;

std::optional<ConversionJob::StartFailure>
ConversionJob::start(const JobSettings& settings, JobServer& server, std::function<void()> ended) {
    m_capture = CapturedOutput::create();
    if (!m_capture.valid())
        return StartFailure{false, m_capture.error()};
    const PartialOutput partial = CreatePartialOutput(m_output);
    if (partial.folder.isEmpty())
        return StartFailure{true, partial.error};
    m_partialFolder = partial.folder;
    m_partial = partial.path;
    JobCommand command;
    if (!m_plan.frameRate.isEmpty()) {
        m_frames = FramesFileIn(m_partialFolder);
        command.frames = m_frames;
        command.frameCopier = settings.soundDecoder;
        command.frameCopierArguments =
            FrameCopyArguments(m_source, m_frames, m_plan.frameRate, m_plan.wholeMedia);
    }
    command.output = m_output;
    command.partialFolder = m_partialFolder;
    command.partial = m_partial;
    command.encoder = settings.encoder;
    // The Windows encoder reads its command line in the ANSI code page: it is given its files by
    // paths that fit it, those in the partial folder by that folder's such path.
    const QString encoderFolder = AnsiPath(m_partialFolder);
    const QString encoderSource = AnsiPath(m_source);
    const QString encoderPartial =
        FileInPartialFolder(encoderFolder, QFileInfo(m_partial).fileName());
    const QString encoderFrames = m_frames.isEmpty() ? QString() : FramesFileIn(encoderFolder);
    command.plainEncoderArguments =
        PlannedEncoderArguments(encoderSource, encoderPartial, m_plan, {}, encoderFrames);
    command.shareProgress = settings.watchProgress;
    // Sound the encoder cannot read holds it back until it stops: without its decoding, the
    // encoder may end long before the picture does.
    if (m_plan.soundUnreadable)
        command.framesToKeep = qint64(m_plan.pictureFrames - m_plan.missingFrames);
    command.soundCut = std::max(0.0, -m_plan.encoderSoundShift);
    if (m_plan.decodeSound) {
        m_sound = SoundFileIn(m_partialFolder);
        command.sound = m_sound;
        command.decoder = settings.soundDecoder;
        command.decoderArguments =
            SoundDecoderArguments(m_source, m_sound, m_plan.soundShift, m_plan.wholeMedia);
        command.encoderArguments = PlannedEncoderArguments(
            encoderSource, encoderPartial, m_plan, SoundFileIn(encoderFolder), encoderFrames);
    }
    const int error =
        server.run(command, m_capture, [this, ended](const std::optional<RunOutcome>& serverEnd) {
            m_serverEnd = serverEnd;
            ended();
        });
    if (error != 0) {
        removeFiles();
        return StartFailure{false, error};
    }
    m_clock.start();
    return std::nullopt;
}

bool ConversionJob::readProgress() {
    m_tail += m_capture.read();
    const std::optional<int> percent = ProgressPercentIn(m_tail);
    m_tail = m_tail.right(OutputTailBytes);
    if (!percent || percent == m_percent)
        return false;
    m_percent = percent;
    return true;
}

JobReport ConversionJob::report() {
    m_tail += m_capture.read();
    // Its descriptor goes back before its file is checked, which needs one when every other is
    // taken by running jobs.
    m_capture = {};
    if (const std::optional<JobReport> report = ReportAtEnd(m_tail))
        return *report;
    // Stopped before it could tell: whatever it left is not known to be whole.
    removeFiles();
    JobReport report;
    report.serverEnd = m_serverEnd;
    return report;
}

void ConversionJob::removeFiles() const {
    RemoveFile(m_partial);
    if (!m_sound.isEmpty())
        RemoveFile(m_sound);
    if (!m_frames.isEmpty())
        RemoveFile(m_frames);
    RemoveFolder(m_partialFolder);
}
