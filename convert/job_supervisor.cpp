#include "convert/job_supervisor.h"

#include "convert/avi_file.h"
#include "convert/byte_source.h"
#include "convert/sound_decoding.h"
#include "platform/file_operations.h"
#include "platform/process_launcher.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// A start that fails for want of processes or memory is tried again while these last: the
// other jobs' encoders give them back as they end.
constexpr std::chrono::milliseconds FirstRetryPause{50};
constexpr std::chrono::milliseconds LongestRetryPause{1000};
constexpr std::chrono::seconds RetryTime{120};

// Below this much free room the file system is full for an encoder, which writes in large
// pieces.
constexpr qint64 FullDiskBytes = 1024 * 1024;

RunOutcome RunToEnd(const QString& program, const QStringList& arguments,
                    const StartOptions& options) {
    auto pause = FirstRetryPause;
    const auto giveUp = std::chrono::steady_clock::now() + RetryTime;
    for (;;) {
        StartResult started = ChildProcess::start(program, arguments, options);
        if (started.process)
            return OutcomeOf(started.process->waitForEnd());
        if (!LacksResource(started.error) || std::chrono::steady_clock::now() >= giveUp)
            return StartFailureOutcome(started.error);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, LongestRetryPause);
    }
}

bool DiskFullAt(const QString& path) {
    const std::optional<qint64> free = FreeBytes(QFileInfo(path).absolutePath());
    return free && *free < FullDiskBytes;
}
} // namespace

WrittenFile CheckWritten(const QString& partial, int& readError) {
    const QFileInfo file(partial);
    if (!file.isFile() || file.size() == 0)
        return WrittenFile::Missing;
    // The encoder ends well even when the disk filled up under it; only a whole file counts.
    if (CheckFileBytes(partial, IsWholeAvi))
        return WrittenFile::Whole;
    readError = ReadError(partial);
    return readError != 0 ? WrittenFile::Unreadable : WrittenFile::Incomplete;
}

JobReport RunJob(const JobCommand& command, int output) {
    JobReport report;
    const QStringList* arguments = &command.plainEncoderArguments;
    if (!command.sound.isEmpty()) {
        report.soundDecoded = SoundDecodedWell(
            RunToEnd(command.decoder, command.decoderArguments, {.ownProcessGroup = true}),
            command.sound);
        if (report.soundDecoded)
            arguments = &command.encoderArguments;
    }
    report.encoder =
        RunToEnd(command.encoder, *arguments,
                 {.ownProcessGroup = true, .output = command.shareProgress ? output : -1});
    if (report.encoder.endedWell())
        report.written = CheckWritten(command.partial, report.readError);
    if (report.written == WrittenFile::Whole)
        report.renameError = ReplaceFile(command.partial, command.output);
    if (!report.whole()) {
        report.diskFull = DiskFullAt(command.partial);
        report.removeError = RemoveFile(command.partial);
    }
    if (!command.sound.isEmpty())
        RemoveFile(command.sound);
    return report;
}
