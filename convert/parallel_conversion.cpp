#include "convert/parallel_conversion.h"

#include "convert/conversion_batch.h"
#include "convert/conversion_plan.h"
#include "convert/encoder_progress.h"
#include "convert/encoder_runner.h"
#include "convert/file_rules.h"
#include "convert/partial_output.h"
#include "convert/sound_decoding.h"
#include "platform/process_launcher.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace {
// The list never changes during a run, so one revision stands for it throughout.
constexpr quint64 ListRevision = 1;
// An encoder tells its progress many times a second; reading it this often is enough for a
// display and keeps our own work while waiting small.
constexpr int ProgressReadIntervalMs = 200;
// Without an end descriptor from the system, the status is read this often instead.
constexpr int StatusPollIntervalMs = 100;
// Enough of the output's end to hold one progress mark cut in two by a read.
constexpr qsizetype ProgressTailBytes = 32;

// What one running encoder holds: the descriptor that tells its end, and its captured output.
constexpr int DescriptorsPerEncoder = 2;
// For the checks of finished files, the partial files being made, and what the libraries open.
constexpr int SpareDescriptors = 32;

// A start that failed for want of something that a running encoder gives back when it ends.
bool LacksResource(int error) {
    return error == EAGAIN || error == EMFILE || error == ENFILE || error == ENOMEM;
}
} // namespace

int JobsWithinDescriptors(int jobs, int freeDescriptors) {
    return std::clamp((freeDescriptors - SpareDescriptors) / DescriptorsPerEncoder, 1, jobs);
}

struct ParallelConversion::Encoder {
    QString source;
    QString output;
    QString partial;
    ConversionPlan plan;
    // The decoded sound given to the encoder; empty when the plan decodes none.
    QString sound;
    // The sound decoder runs; the encoder starts when it ends.
    bool decoding = false;
    // Declared before the watches, which must go before the descriptor they watch closes.
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<QSocketNotifier> endWatch;
    std::unique_ptr<QTimer> statusPoll;
    QByteArray tail;
    std::optional<int> percent;
    QElapsedTimer clock;
    bool ending = false;
};

ParallelConversion::ParallelConversion(ParallelRequest request)
    : m_request(std::move(request)), m_choice{!m_request.outputFolder.isEmpty(),
                                              m_request.outputFolder.isEmpty(),
                                              m_request.outputFolder},
      m_rules(std::make_unique<FileRules>()), m_soundDecoder(FindSoundDecoder()) {
    QObject::connect(&m_progressRead, &QTimer::timeout, &m_context, [this] { readProgress(); });
}

ParallelConversion::~ParallelConversion() = default;

void ParallelConversion::run() {
    startWhatCan();
    if (!m_running.empty())
        m_loop.exec();
}

void ParallelConversion::stopStarting() {
    m_stopping = true;
    if (m_running.empty())
        m_loop.quit();
}

std::vector<RunningFile> ParallelConversion::running() const {
    std::vector<RunningFile> files;
    files.reserve(m_running.size());
    for (const auto& encoder : m_running)
        files.push_back({encoder->source, encoder->percent});
    return files;
}

int ParallelConversion::notStartedCount() const {
    return m_stopping ? static_cast<int>(m_request.sources.size() - m_next) : 0;
}

void ParallelConversion::startWhatCan() {
    const qsizetype jobs = std::max(1, m_request.jobs);
    while (!m_stopping && m_next < m_request.sources.size() &&
           static_cast<qsizetype>(m_running.size()) < jobs) {
        const QString source = m_request.sources[m_next];
        const QString output = OutputFor(source, m_choice);
        if (m_rules->mustWait(source, output) || decide(source, output) == Start::Later)
            break;
        ++m_next;
    }
    if (m_running.empty())
        m_loop.quit();
}

ParallelConversion::Start ParallelConversion::decide(const QString& source, const QString& output) {
    FileRules& rules = *m_rules;
    switch (rules.earlier(source)) {
    case FileRules::Earlier::Converted:
        tell(rules.repeated(source, output));
        return Start::Decided;
    case FileRules::Earlier::Failed:
        return Start::Decided;
    case FileRules::Earlier::None:
        break;
    }
    const QString refused =
        rules.refusal(source, output, m_choice, m_request.sources, ListRevision);
    if (!refused.isEmpty()) {
        tell(rules.failed(source, output, refused));
        return Start::Decided;
    }
    if (m_request.skipExisting && AlreadyConverted(source, output)) {
        tell(rules.skipped(source, output));
        return Start::Decided;
    }

    auto encoder = std::make_unique<Encoder>();
    encoder->source = source;
    encoder->output = output;
    encoder->plan = PlanFor(source, !m_soundDecoder.isEmpty());
    if (!encoder->plan.hasPicture) {
        tell(rules.failed(source, output, NoPictureReason()));
        return Start::Decided;
    }
    const PartialOutput partial = CreatePartialOutput(output);
    int error = partial.error;
    if (!partial.path.isEmpty()) {
        encoder->partial = partial.path;
        StartResult started;
        if (encoder->plan.decodeSound) {
            const PartialOutput sound = CreateSoundFile(output);
            if (!sound.path.isEmpty()) {
                started = ChildProcess::start(
                    m_soundDecoder,
                    SoundDecoderArguments(source, sound.path, encoder->plan.soundShift),
                    {.ownProcessGroup = true});
                encoder->decoding = started.process != nullptr;
                if (encoder->decoding)
                    encoder->sound = sound.path;
                else
                    QFile::remove(sound.path);
            }
            if (!encoder->decoding && LacksResource(started.error) && !m_running.empty()) {
                QFile::remove(partial.path);
                return Start::Later;
            }
            // Without its decoder the file is converted as the encoder alone converts it.
            encoder->plan.decodeSound = encoder->decoding;
        }
        if (!encoder->decoding)
            started = startEncoder(*encoder);
        if (started.process) {
            rules.started(source, output);
            encoder->child = std::move(started.process);
            encoder->clock.start();
            watch(std::move(encoder));
            return Start::Running;
        }
        error = started.error;
        QFile::remove(partial.path);
    }
    if (LacksResource(error) && !m_running.empty())
        return Start::Later;
    const QString reason =
        partial.path.isEmpty()
            ? QStringLiteral("no file to write its output into could be made beside %1 (%2)")
                  .arg(output, QString::fromLocal8Bit(std::strerror(error)))
            : EncoderFailureReason(StartFailureOutcome(error), partial.path);
    tell(rules.failed(source, output, reason));
    return Start::Decided;
}

void ParallelConversion::watch(std::unique_ptr<Encoder> encoder) {
    Encoder* const watched = encoder.get();
    watched->ending = false;
    const auto ended = [this, watched] {
        if (watched->ending || watched->child->readStatus().running())
            return;
        watched->ending = true;
        // The watch that called must outlive its own signal; the rest waits for the loop.
        QMetaObject::invokeMethod(
            &m_context, [this, watched] { finish(watched); }, Qt::QueuedConnection);
    };
    if (encoder->child->endDescriptor() >= 0) {
        encoder->endWatch = std::make_unique<QSocketNotifier>(encoder->child->endDescriptor(),
                                                              QSocketNotifier::Read);
        QObject::connect(encoder->endWatch.get(), &QSocketNotifier::activated, &m_context, ended);
    } else {
        encoder->statusPoll = std::make_unique<QTimer>();
        QObject::connect(encoder->statusPoll.get(), &QTimer::timeout, &m_context, ended);
        encoder->statusPoll->start(StatusPollIntervalMs);
    }
    if (encoder->child->capturesOutput() && !m_progressRead.isActive())
        m_progressRead.start(ProgressReadIntervalMs);
    m_running.push_back(std::move(encoder));
    if (progressChanged)
        progressChanged();
}

StartResult ParallelConversion::startEncoder(const Encoder& encoder) const {
    return ChildProcess::start(
        m_request.encoder,
        PlannedEncoderArguments(encoder.source, encoder.partial, encoder.plan, encoder.sound),
        {.captureOutput = m_request.watchProgress, .ownProcessGroup = true});
}

bool ParallelConversion::encodeDecoded(Encoder& encoder, RunOutcome& outcome) {
    const RunOutcome decoded = OutcomeOf(encoder.child->readStatus());
    encoder.endWatch.reset();
    encoder.statusPoll.reset();
    encoder.child.reset();
    encoder.decoding = false;
    if (!SoundDecodedWell(decoded, encoder.sound)) {
        RemoveSoundFile(encoder.sound);
        encoder.sound.clear();
        encoder.plan.decodeSound = false;
    }
    StartResult started = startEncoder(encoder);
    if (!started.process) {
        outcome = StartFailureOutcome(started.error);
        return false;
    }
    encoder.child = std::move(started.process);
    return true;
}

void ParallelConversion::readProgress() {
    bool changed = false;
    for (const auto& encoder : m_running) {
        encoder->tail += encoder->child->readOutput();
        const std::optional<int> percent = ProgressPercentIn(encoder->tail);
        encoder->tail = encoder->tail.right(ProgressTailBytes);
        if (percent && percent != encoder->percent) {
            encoder->percent = percent;
            changed = true;
        }
    }
    if (changed && progressChanged)
        progressChanged();
}

void ParallelConversion::finish(Encoder* encoder) {
    const auto found = std::find_if(m_running.begin(), m_running.end(),
                                    [encoder](const auto& item) { return item.get() == encoder; });
    std::unique_ptr<Encoder> ended = std::move(*found);
    m_running.erase(found);
    if (m_running.empty())
        m_progressRead.stop();

    RunOutcome outcome;
    if (ended->decoding) {
        if (encodeDecoded(*ended, outcome)) {
            watch(std::move(ended));
            return;
        }
    } else {
        outcome = OutcomeOf(ended->child->readStatus());
    }
    // Its descriptors go back before its file is checked, which needs one of them when every
    // other is taken by running encoders.
    const QString source = ended->source;
    const QString output = ended->output;
    const QString partial = ended->partial;
    const ConversionPlan plan = ended->plan;
    RemoveSoundFile(ended->sound);
    const double seconds = double(ended->clock.nsecsElapsed()) / 1e9;
    ended.reset();
    FileEnd end = m_rules->ended(source, output, outcome, partial, plan);
    end.seconds = seconds;
    tell(end);
    startWhatCan();
}

void ParallelConversion::tell(const FileEnd& end) {
    if (end.kind != FileEnd::Kind::Repeated)
        ++m_done;
    if (fileEnded)
        fileEnded(end);
}
