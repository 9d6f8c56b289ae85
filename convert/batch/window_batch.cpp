#include "convert/batch/window_batch.h"

#include "common/error_report.h"
#include "convert/batch/bar_rules.h"
#include "convert/batch/batch_host.h"
#include "convert/batch/conversion_scheduler.h"
#include "convert/batch/output_naming.h"
#include "convert/batch/progress_sink.h"
#include "convert/batch/wait_display.h"
#include "convert/job/encoder_arguments.h"
#include "convert/job/job_server.h"
#include "convert/job/sound_decoding.h"
#include "platform/system/event_pump.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cmath>
#include <optional>

namespace {
// One run of "Start Converting", as the front end of a scheduler that runs one job at a time.
// Every step is guarded under the button's handler: a failing step is reported with its number
// and the run goes on with the next step.
class WindowBatch : public SchedulerFrontEnd {
public:
    explicit WindowBatch(const BatchContext& context)
        : m_context(context), m_host(context.host),
          m_guard(context.prompts, FormLocation(QStringLiteral("PushButton2_Click"))),
          m_bar(m_host.progress()) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    }

    void run();

    qsizetype entryCount() const override { return m_total; }
    std::optional<QString> sourceAt(qsizetype position) override;
    QString prepare(const QString& source, OutputChoice& choice) override;
    OutputChoice outputChoice() const override;
    const QStringList& entries() const override { return m_host.listedFiles(); }
    quint64 listRevision() const override { return m_host.listRevision(); }
    void jobStarted(ConversionJob& job) override;
    void jobEnded(ConversionJob& job) override;
    void entryEnded(const FileEnd& end) override;

private:
    // Read afresh at each use: entries may be removed while the encoder runs.
    int listedCount() const { return static_cast<int>(m_host.listedFiles().size()); }
    // True when there are files, somewhere to put their outputs and an encoder; the user is
    // told what is missing.
    bool ready();
    // Where source's output goes under the save option as it stands now; choice is that option.
    QString outputOf(const QString& source, OutputChoice& choice);
    // One poll of the wait for the running file's encoder, shown on the bar.
    void poll();
    // Takes the busy sign down, resets the bar and tells how the batch went.
    void finish();

    const BatchContext& m_context;
    BatchHost& m_host;
    GuardedProcedure m_guard;
    ProgressSink& m_bar;
    BatchReport m_report;
    qsizetype m_total = 0;
    // The position of the entry being readied, from 1.
    int m_position = 0;
    // The wait of the running file; gone once its display failed.
    std::optional<WaitDisplay> m_wait;
    // How many files have started; tells one file's wait from the next one's.
    int m_started = 0;
    QTimer m_poll;
};

// The folder box as it stands, a folder typed from the root of the current drive taken on that
// drive: the output path rule would turn its leading backslash into a network prefix.
OutputChoice WindowBatch::outputChoice() const {
    OutputChoice choice = m_host.outputChoice();
    choice.folderText = OnCurrentDrive(choice.folderText);
    return choice;
}

void WindowBatch::run() {
    if (m_guard.test(100, [&] { return m_context.isConverting; }))
        return;
    m_guard.step(102, [&] { m_context.isConverting = true; });
    if (ready()) {
        m_guard.step(108, [&] { m_total = listedCount(); });
        const QString encoder = EncoderPath(m_context.programFolder);
        ConversionScheduler scheduler(*this,
                                      {.encoder = encoder,
                                       .jobServer = JobServerPath(m_context.programFolder),
                                       .soundDecoder = FindSoundDecoder(encoder)},
                                      1);
        scheduler.run();
        finish();
    }
    m_guard.step(154, [&] { m_context.isConverting = false; });
}

bool WindowBatch::ready() {
    if (m_guard.test(104, [&] { return listedCount() == 0; })) {
        m_guard.step(152, [&] { m_host.tell(QStringLiteral("No files added.")); });
        return false;
    }
    if (!m_guard.test(106, [&] {
            const OutputChoice choice = outputChoice();
            return IsFolder(choice.folderText) || choice.besideSource;
        })) {
        m_guard.step(150, [&] {
            m_host.tell(QStringLiteral("Folder does not exist. Please select another folder."));
        });
        return false;
    }
    // Without a runnable encoder every file would fail the same way; say so once instead.
    QString encoder;
    if (!m_guard.test(108, [&] {
            encoder = EncoderPath(m_context.programFolder);
            return CanRunEncoder(encoder);
        })) {
        m_guard.step(108, [&] { m_host.tell(QStringLiteral("Encoder not found: ") + encoder); });
        return false;
    }
    return true;
}

std::optional<QString> WindowBatch::sourceAt(qsizetype index) {
    const int position = static_cast<int>(index) + 1;
    m_guard.step(110, [&] { m_host.showBusy(true); });
    // An entry removed since the batch began is skipped; nothing stands in for it.
    std::optional<QString> source;
    m_guard.step(112, [&] {
        if (position <= listedCount())
            source = m_host.listedFiles().at(position - 1);
    });
    m_position = position;
    return source;
}

QString WindowBatch::prepare(const QString& source, OutputChoice& choice) {
    m_guard.step(114, [&] { m_bar.setPosition(BarPositionFor(m_position, listedCount())); });
    m_guard.step(
        116, [&] { m_bar.setCaption(QStringLiteral("Processing: ") + GetFileNamePart(source)); });
    m_guard.step(118, PumpEvents);
    return outputOf(source, choice);
}

QString WindowBatch::outputOf(const QString& source, OutputChoice& choice) {
    QString extension;
    m_guard.step(120, [&] { extension = QStringLiteral("avi"); });
    QString output;
    m_guard.step(122, [&] { output = StripExtension(source) + QLatin1Char('.') + extension; });
    if (m_guard.test(124, [&] {
            choice = outputChoice();
            return choice.toFolder;
        })) {
        m_guard.step(126, [&] { output = OutputInFolder(choice.folderText, output); });
    } else if (m_guard.test(128, [&] { return choice.besideSource; })) {
        m_guard.step(130, [&] { output = OutputInFolder(GetFolderPart(source), output); });
    }
    return output;
}

void WindowBatch::jobStarted(ConversionJob&) {
    ++m_started;
    m_guard.step(138, [&] { m_wait.emplace(m_bar, listedCount()); });
    if (m_wait)
        m_poll.start(WaitDisplay::PollInterval);
}

void WindowBatch::poll() {
    // Held while the poll runs: a failure's report lets events through, this timer's among them.
    m_poll.stop();
    const int file = m_started;
    bool shown = false;
    m_guard.step(138, [&] {
        m_wait->poll();
        shown = true;
    });
    // The file may have ended, and the next begun, while its failure was told.
    if (file != m_started)
        return;
    // A wait whose display failed is told once; its encoder goes on and its file is decided
    // when it ends, as any other.
    if (shown)
        m_poll.start();
    else
        m_wait.reset();
}

void WindowBatch::jobEnded(ConversionJob&) {
    m_poll.stop();
    if (m_wait)
        m_guard.step(138, [&] { m_wait->end(); });
    m_wait.reset();
}

void WindowBatch::entryEnded(const FileEnd& end) {
    if (end.kind != FileEnd::Kind::Repeated)
        ++m_report.handled;
    m_report.add(end);
}

void WindowBatch::finish() {
    m_guard.step(142, [&] { m_host.showBusy(false); });
    m_guard.step(144, [&] { m_bar.setPosition(0); });
    m_guard.step(146, [&] { m_bar.setCaption(QStringLiteral("Progress Bar")); });
    m_guard.step(148, [&] {
        m_host.batchEnding(m_report);
        m_host.tell(BatchEndMessage(m_report));
    });
}
} // namespace

void RunConversionBatch(const BatchContext& context) {
    WindowBatch(context).run();
}
