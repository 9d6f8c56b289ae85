#include "convert/job/job_run.h"

#include "convert/job/frame_filling.h"
#include "convert/job/sound_decoding.h"
#include "convert/media/avi_file.h"
#include "convert/media/byte_source.h"
#include "platform/system/captured_output.h"
#include "platform/system/file_operations.h"
#include "platform/system/first_end.h"
#include "platform/system/named_pipe.h"
#include "platform/system/process_launcher.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// What fails for want of processes, memory or open files is tried again until the pauses
// between tries add up to this: the other jobs' encoders give them back as they end.
constexpr std::chrono::milliseconds FirstRetryPause{50};
constexpr std::chrono::milliseconds LongestRetryPause{1000};
constexpr std::chrono::milliseconds RetryTime{120 * 1000};

// How long the walk of a movie being written rests between its passes over what is new.
constexpr std::chrono::milliseconds WalkPause{50};

// Below this much free room the file system is full for an encoder, which writes in large
// pieces.
constexpr qint64 FullDiskBytes = 1024 * 1024;

// Runs attempt, which answers the system's error number (0 for success), again while it fails
// for want of resources.
void RetryWhileLacking(const std::function<int()>& attempt, const RetryPause& pause = SleepFor) {
    auto next = FirstRetryPause;
    std::chrono::milliseconds paused{0};
    while (LacksResource(attempt()) && paused < RetryTime) {
        pause(next);
        paused += next;
        next = std::min(next * 2, LongestRetryPause);
    }
}

// Thrown by a start that lacks processes, memory or open files while other jobs run: the job
// gives back what it holds and is tried again once one of them has ended. Waiting in place
// would keep its own thread, and its other programs, from the encoders that are to end.
struct MustWaitForOthers {};

StartResult StartRetrying(const QString& program, const QStringList& arguments,
                          const StartOptions& options, const OthersRunning& others) {
    StartResult started;
    RetryWhileLacking([&] {
        started = ChildProcess::start(program, arguments, options);
        if (!started.process && LacksResource(started.error) && others())
            throw MustWaitForOthers{};
        return started.process ? 0 : started.error;
    });
    return started;
}

// Runs check on the bytes of the file at path, opening it again while open files run short.
bool CheckBytesRetrying(const QString& path, const std::function<bool(const ByteSource&)>& check,
                        int& openError, const RetryPause& pause = SleepFor) {
    bool passed = false;
    RetryWhileLacking(
        [&] {
            passed = CheckFileBytes(path, check, openError);
            return openError;
        },
        pause);
    return passed;
}

RunOutcome RunToEnd(const QString& program, const QStringList& arguments,
                    const StartOptions& options, const OthersRunning& others) {
    StartResult started = StartRetrying(program, arguments, options, others);
    if (!started.process)
        return StartFailureOutcome(started.error);
    return OutcomeOf(started.process->waitForEnd());
}

StartOptions EncoderOptions(const JobCommand& command, SystemHandle output) {
    return {.ownProcessGroup = true,
            .output = command.shareProgress || CaptureUnreadOutput() ? output : NoHandle};
}

// Walks the movie the encoder writes while it runs, so that once it ends only what it wrote
// last is left to walk: walking all the frames of a long movie takes tens of milliseconds.
class WrittenMovieWalk {
public:
    explicit WrittenMovieWalk(QString path) : m_path(std::move(path)) {
        try {
            m_thread = std::thread([this] { walk(); });
        } catch (const std::system_error&) {
            // Without a thread the whole movie is walked at the end.
        }
    }
    ~WrittenMovieWalk() { stop(); }
    WrittenMovieWalk(const WrittenMovieWalk&) = delete;
    WrittenMovieWalk& operator=(const WrittenMovieWalk&) = delete;

    // Ends the walk, once the encoder has ended; the chunks it found whole.
    MovieWalked stop() {
        {
            const std::lock_guard hold(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_walked;
    }

private:
    void walk() {
        std::unique_lock hold(m_lock);
        while (!m_wake.wait_for(hold, WalkPause, [this] { return m_stopping; })) {
            hold.unlock();
            CheckFileBytes(m_path, [this](const ByteSource& file) {
                WalkWrittenMovie(file, m_walked);
                return true;
            });
            hold.lock();
        }
    }

    const QString m_path;
    // Only the walk's thread touches it until stop has joined it.
    MovieWalked m_walked;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

// Runs the encoder to its end, walking the movie as it writes it.
RunOutcome RunEncoderToEnd(const JobCommand& command, const QStringList& arguments,
                           SystemHandle output, MovieWalked& walked, const OthersRunning& others) {
    walked = {};
    StartResult started =
        StartRetrying(command.encoder, arguments, EncoderOptions(command, output), others);
    if (!started.process)
        return StartFailureOutcome(started.error);
    WrittenMovieWalk walk(command.partial);
    const RunOutcome outcome = OutcomeOf(started.process->waitForEnd());
    walked = walk.stop();
    return outcome;
}

// True when the encoder's output holds sound. An encoder that cannot make out the sound it is
// given goes on without it, and ends well.
bool SoundWritten(const JobCommand& command) {
    int openError = 0;
    return CheckBytesRetrying(command.partial, AviHasSoundStream, openError);
}

// The decoder and the encoder run side by side, the sound going from one to the other through
// the pipe, so that the job takes hardly longer than the slower of the two. The encoder's
// outcome; nothing when the sound could not be decoded, or the encoder could not read it, and
// the encoder must run on its own.
std::optional<RunOutcome> RunBesideDecoder(const JobCommand& command, SystemHandle output,
                                           const NamedPipe& pipe, bool& decoded,
                                           MovieWalked& walked, const OthersRunning& others) {
    StartResult encoder = StartRetrying(command.encoder, command.encoderArguments,
                                        EncoderOptions(command, output), others);
    if (!encoder.process)
        return StartFailureOutcome(encoder.error);
    StartResult decoder;
    try {
        decoder = StartRetrying(command.decoder, command.decoderArguments,
                                {.ownProcessGroup = true}, others);
    } catch (const MustWaitForOthers&) {
        // The encoder waits on the pipe: let go, it finds the pipe's end and ends.
        pipe.release();
        encoder.process->waitForEnd();
        throw;
    }
    // The walk's thread comes after the programs, which need the processes more.
    WrittenMovieWalk walk(command.partial);
    if (!decoder.process) {
        pipe.release();
        encoder.process->waitForEnd();
        return std::nullopt;
    }
    WaitForFirstEnd(*decoder.process, *encoder.process);
    if (!encoder.process->readStatus().running()) {
        // The encoder took what it needed, or failed: the decoder is not waited on to end it.
        pipe.release();
        decoder.process->waitForEnd();
        const RunOutcome encoded = OutcomeOf(encoder.process->waitForEnd());
        walked = walk.stop();
        if (!encoded.endedWell())
            return encoded;
        decoded = SoundWritten(command);
        return decoded ? std::optional(encoded) : std::nullopt;
    }
    decoded = OutcomeOf(decoder.process->waitForEnd()).endedWell();
    // A decoder that ended without ever opening the pipe would leave the encoder waiting in its
    // opening of it.
    pipe.release();
    const RunOutcome encoded = OutcomeOf(encoder.process->waitForEnd());
    walked = walk.stop();
    if (decoded && encoded.endedWell())
        decoded = SoundWritten(command);
    if (!decoded)
        return std::nullopt;
    return encoded;
}

// Runs the encoder, with the decoded sound when the command has it decoded. walked is what
// the walk of the movie as it was written found whole, in the run whose outcome this is.
RunOutcome RunEncoder(const JobCommand& command, SystemHandle output, bool& soundDecoded,
                      MovieWalked& walked, const OthersRunning& others) {
    std::optional<RunOutcome> encoded;
    const QStringList* arguments = &command.plainEncoderArguments;
    if (!command.sound.isEmpty()) {
        const NamedPipe pipe(command.sound);
        if (pipe.error() == 0) {
            encoded = RunBesideDecoder(command, output, pipe, soundDecoded, walked, others);
        } else {
            // Without a pipe the sound is decoded into the file first.
            soundDecoded = DecoderWrote(RunToEnd(command.decoder, command.decoderArguments,
                                                 {.ownProcessGroup = true}, others),
                                        command.sound);
            if (soundDecoded)
                arguments = &command.encoderArguments;
        }
    }
    return encoded ? *encoded : RunEncoderToEnd(command, *arguments, output, walked, others);
}

bool DiskFullAt(const QString& path) {
    const std::optional<qint64> free = FreeBytes(QFileInfo(path).absolutePath());
    return free && *free < FullDiskBytes;
}
} // namespace

void SleepFor(std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
}

WrittenFile CheckWritten(const QString& partial, int& readError, const RetryPause& pause,
                         const MovieWalked& walked, int* pictureFrames) {
    const QFileInfo onDisk(partial);
    if (!onDisk.isFile() || onDisk.size() == 0)
        return WrittenFile::Missing;
    // The encoder ends well even when the disk filled up under it; only a whole file counts.
    std::optional<qint64> frames;
    const auto whole = [&walked, &frames](const ByteSource& file) {
        frames = WholeAviPictureFrames(file, walked);
        return frames.has_value();
    };
    if (CheckBytesRetrying(partial, whole, readError, pause)) {
        if (pictureFrames)
            *pictureFrames = int(std::min<qint64>(*frames, std::numeric_limits<int>::max()));
        return WrittenFile::Whole;
    }
    return readError != 0 ? WrittenFile::Unreadable : WrittenFile::Incomplete;
}

namespace {
// Cuts the first seconds of the sound of the whole AVI at partial. A file laid out otherwise
// than the encoder lays it out stays as it is.
WrittenFile CutSoundStart(const QString& partial, double seconds, int& error) {
    std::optional<QList<BytesAt>> changes;
    const auto plan = [&](const ByteSource& file) {
        changes = SoundStartCut(file, seconds);
        return true;
    };
    if (!CheckFileBytes(partial, plan, error))
        return WrittenFile::Unreadable;
    if (changes)
        error = WriteInPlace(partial, *changes);
    return error == 0 ? WrittenFile::Whole : WrittenFile::Unchangeable;
}

// Removes the sound decoded and the picture copied for the encoder, which only it reads.
void RemoveEncoderInputs(const JobCommand& command) {
    if (!command.sound.isEmpty())
        RemoveFile(command.sound);
    if (!command.frames.isEmpty())
        RemoveFile(command.frames);
}

JobReport RunJobOnce(const JobCommand& command, SystemHandle output, const OthersRunning& others) {
    JobReport report;
    // The encoder reads the copied picture: without it the AVI would be out of step, so it
    // does not run.
    report.framesUncopied =
        !command.frames.isEmpty() &&
        !DecoderWrote(RunToEnd(command.frameCopier, command.frameCopierArguments,
                               {.ownProcessGroup = true}, others),
                      command.frames);
    MovieWalked walked;
    if (!report.framesUncopied)
        report.encoder = RunEncoder(command, output, report.soundDecoded, walked, others);
    if (report.encoder.endedWell())
        report.written = CheckWritten(command.partial, report.readError, SleepFor, walked,
                                      &report.pictureFrames);
    // Told before the job's own files go and free their room.
    report.diskFull = DiskFullAt(command.partialFolder);
    // A whole file that lost frames, or its sound to a full disk, is no conversion: an output
    // of an earlier run stays as it was.
    if (report.written == WrittenFile::Whole && !report.soundDecoded &&
        report.pictureFrames < command.framesToKeep)
        report.written = WrittenFile::FramesMissing;
    else if (report.written == WrittenFile::Whole && !command.sound.isEmpty() &&
             !report.soundDecoded && report.diskFull)
        report.written = WrittenFile::SoundUndecoded;
    // The encoder kept sound from before the source's start: cut only from a file that is to
    // take its name.
    if (report.written == WrittenFile::Whole && !report.soundDecoded && command.soundCut > 0)
        report.written = CutSoundStart(command.partial, command.soundCut, report.readError);
    if (report.written == WrittenFile::Whole)
        report.renameError = ReplaceFile(command.partial, command.output);
    RemoveEncoderInputs(command);
    if (report.whole()) {
        // Emptied by the move, it goes; should something else stand in it, nothing is lost.
        RemoveFolder(command.partialFolder);
        return report;
    }
    report.removeError = RemoveFile(command.partial);
    if (report.removeError == 0)
        report.removeError = RemoveFolder(command.partialFolder);
    return report;
}
} // namespace

std::optional<JobReport> TryJob(const JobCommand& command, SystemHandle output,
                                const OthersRunning& others) {
    try {
        return RunJobOnce(command, output, others);
    } catch (const MustWaitForOthers&) {
        // The next try starts as this one did, in the job's folder emptied of what it made.
        RemoveFile(command.partial);
        RemoveEncoderInputs(command);
        return std::nullopt;
    }
}

JobReport RunJob(const JobCommand& command, SystemHandle output) {
    return *TryJob(command, output, [] { return false; });
}
