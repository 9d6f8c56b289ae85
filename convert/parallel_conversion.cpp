#include "convert/parallel_conversion.h"

#include "convert/conversion_batch.h"
#include "convert/encoder_progress.h"
#include "convert/encoder_runner.h"
#include "convert/file_identity.h"
#include "convert/output_guard.h"
#include "convert/path_helpers.h"
#include "convert/seen_files.h"
#include "platform/process_launcher.h"

#include <QSocketNotifier>
#include <QTimer>

namespace {
// The list never changes during a run, so one revision stands for it throughout.
constexpr quint64 ListRevision = 1;
// An encoder tells its progress many times a second; reading it this often is enough for a
// display and keeps our own work while waiting small. The pipe holds the output in between.
constexpr int ProgressReadIntervalMs = 200;
// Without an end descriptor from the system, the status is read this often instead.
constexpr int StatusPollIntervalMs = 100;
// Enough of the output's end to hold one progress mark cut in two by a read.
constexpr qsizetype ProgressTailBytes = 32;

// True when the two paths may lead to one file: the same text in any letter case, or the same
// name in any case in one folder. Waiting on a doubtful pair costs only time.
bool MayBeOneFile(const QString& a, const QString& b) {
    if (CleanAbsolute(a).compare(CleanAbsolute(b), Qt::CaseInsensitive) == 0)
        return true;
    if (GetFileNamePart(a).compare(GetFileNamePart(b), Qt::CaseInsensitive) != 0)
        return false;
    const auto folder = IdentityOf(GetFolderPart(a));
    return folder && folder == IdentityOf(GetFolderPart(b));
}
} // namespace

struct ParallelConversion::Rules {
    OutputGuard outputs;
    // Repeated sources are told once each.
    SeenFiles toldRepeated;
};

struct ParallelConversion::Encoder {
    QString source;
    QString output;
    // Declared before the watches, which must go before the descriptors they watch close.
    std::unique_ptr<ChildProcess> child;
    std::unique_ptr<QSocketNotifier> endWatch;
    std::unique_ptr<QTimer> statusPoll;
    std::unique_ptr<QSocketNotifier> outputWatch;
    QTimer outputPause;
    QByteArray tail;
    std::optional<int> percent;
    bool ending = false;
};

ParallelConversion::ParallelConversion(ParallelRequest request)
    : m_request(std::move(request)), m_rules(std::make_unique<Rules>()) {}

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

QString ParallelConversion::outputFor(const QString& source) const {
    const QString output = StripExtension(source) + QStringLiteral(".avi");
    if (m_request.outputFolder.isEmpty())
        return OutputInFolder(GetFolderPart(source), output);
    return OutputInFolder(m_request.outputFolder, output);
}

bool ParallelConversion::waitsForRunning(const QString& source, const QString& output) const {
    for (const auto& encoder : m_running)
        if (MayBeOneFile(encoder->source, source) || MayBeOneFile(encoder->output, output))
            return true;
    return false;
}

void ParallelConversion::startWhatCan() {
    const qsizetype jobs = std::max(1, m_request.jobs);
    while (!m_stopping && m_next < m_request.sources.size() &&
           static_cast<qsizetype>(m_running.size()) < jobs) {
        const QString source = m_request.sources[m_next];
        const QString output = outputFor(source);
        if (waitsForRunning(source, output))
            break;
        ++m_next;
        decide(source, output);
    }
    if (m_running.empty())
        m_loop.quit();
}

void ParallelConversion::decide(const QString& source, const QString& output) {
    Rules& rules = *m_rules;
    // A failed source listed again is not tried again, and was named once already.
    const OutputGuard::Earlier earlier = rules.outputs.earlier(source);
    if (earlier == OutputGuard::Earlier::Converted && !rules.toldRepeated.contains(source)) {
        rules.toldRepeated.add(source);
        tell({FileEnd::Kind::Repeated, source, output, {}, false});
    }
    if (earlier != OutputGuard::Earlier::None)
        return;
    // The folder may be gone since the run began.
    QString reason;
    if (!m_request.outputFolder.isEmpty())
        reason = OutputFolderRefusal(m_request.outputFolder);
    if (reason.isEmpty())
        reason = rules.outputs.refusal(source, output, m_request.sources, ListRevision);
    if (reason.isEmpty()) {
        StartResult started =
            ChildProcess::start(m_request.encoder, EncoderArguments(source, output),
                                {.pipeOutput = m_request.watchProgress, .ownProcessGroup = true});
        if (started.process) {
            watch(source, output, std::move(started.process));
            return;
        }
        reason = EncoderFailureReason(StartFailureOutcome(started.error), output);
    }
    rules.outputs.failed(source);
    tell({FileEnd::Kind::Failed, source, output, reason, false});
}

void ParallelConversion::watch(const QString& source, const QString& output,
                               std::unique_ptr<ChildProcess> child) {
    auto encoder = std::make_unique<Encoder>();
    Encoder* const watched = encoder.get();
    encoder->source = source;
    encoder->output = output;
    encoder->child = std::move(child);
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
    if (encoder->child->outputDescriptor() >= 0) {
        encoder->outputWatch = std::make_unique<QSocketNotifier>(encoder->child->outputDescriptor(),
                                                                 QSocketNotifier::Read);
        QObject::connect(encoder->outputWatch.get(), &QSocketNotifier::activated, &m_context,
                         [this, watched] { readProgress(*watched); });
        encoder->outputPause.setSingleShot(true);
        QObject::connect(&encoder->outputPause, &QTimer::timeout, &m_context,
                         [watched] { watched->outputWatch->setEnabled(true); });
    }
    m_running.push_back(std::move(encoder));
    if (progressChanged)
        progressChanged();
}

void ParallelConversion::readProgress(Encoder& encoder) {
    encoder.outputWatch->setEnabled(false);
    encoder.tail += encoder.child->readOutput();
    const std::optional<int> percent = ProgressPercentIn(encoder.tail);
    encoder.tail = encoder.tail.right(ProgressTailBytes);
    if (percent && percent != encoder.percent) {
        encoder.percent = percent;
        if (progressChanged)
            progressChanged();
    }
    if (encoder.child->outputDescriptor() >= 0 && !encoder.ending)
        encoder.outputPause.start(ProgressReadIntervalMs);
}

void ParallelConversion::finish(Encoder* encoder) {
    const auto found = std::find_if(m_running.begin(), m_running.end(),
                                    [encoder](const auto& item) { return item.get() == encoder; });
    std::unique_ptr<Encoder> ended = std::move(*found);
    m_running.erase(found);

    Rules& rules = *m_rules;
    const QString reason =
        EncoderFailureReason(OutcomeOf(ended->child->readStatus()), ended->output);
    if (reason.isEmpty()) {
        rules.outputs.converted(ended->source, ended->output);
        tell({FileEnd::Kind::Converted,
              ended->source,
              ended->output,
              {},
              ConvertedWithoutSound(ended->source, ended->output)});
    } else {
        rules.outputs.failed(ended->source);
        tell({FileEnd::Kind::Failed, ended->source, ended->output, reason, false});
    }
    ended.reset();
    startWhatCan();
}

void ParallelConversion::tell(const FileEnd& end) {
    if (end.kind != FileEnd::Kind::Repeated)
        ++m_done;
    if (fileEnded)
        fileEnded(end);
}
