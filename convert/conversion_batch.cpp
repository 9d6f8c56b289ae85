#include "convert/conversion_batch.h"

#include "common/error_report.h"
#include "convert/batch_host.h"
#include "convert/conversion_plan.h"
#include "convert/file_rules.h"
#include "convert/progress_sink.h"
#include "convert/sound_decoding.h"
#include "platform/event_pump.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

QString EncoderPath(const QString& programFolder, PathStyle style) {
    const QString name =
        style == PathStyle::Windows ? QStringLiteral("mencoder.exe") : QStringLiteral("mencoder");
    return programFolder + PathSeparator(style) + name;
}

bool CanRunEncoder(const QString& encoderPath) {
    const QFileInfo encoder(encoderPath);
    return encoder.isFile() && encoder.isExecutable();
}

QString AsFileOperand(const QString& path) {
    // Only a relative path can begin like an option ("-x") or a stream address ("dvd://");
    // "./" keeps it naming the same file.
    if (QDir::isAbsolutePath(path))
        return path;
    return QStringLiteral("./") + path;
}

QStringList EncoderArguments(const QString& source, const QString& output) {
    return {QStringLiteral("-oac"), QStringLiteral("pcm"), QStringLiteral("-ovc"),
            QStringLiteral("copy"), AsFileOperand(source), QStringLiteral("-o"),
            AsFileOperand(output)};
}

QString OutputInFolder(const QString& folder, const QString& output, PathStyle style) {
    const QChar separator = PathSeparator(style);
    return CollapseDoubleBackslashes(
        folder + separator + separator + GetFileNamePart(output, style), style);
}

int BarPositionFor(int index, int count) {
    return static_cast<int>(std::trunc(static_cast<double>(index) / count * 100.0));
}

QString OutputFor(const QString& source, const OutputChoice& choice) {
    const QString output = StripExtension(source) + QStringLiteral(".avi");
    if (choice.toFolder)
        return OutputInFolder(choice.folderText, output);
    if (choice.besideSource)
        return OutputInFolder(GetFolderPart(source), output);
    return output;
}

namespace {
// One run of "Start Converting". Every step is guarded under the button's handler: a failing
// step is reported with its number and the run goes on with the next step.
class WindowBatch {
public:
    explicit WindowBatch(const BatchContext& context)
        : m_context(context), m_host(context.host),
          m_guard(context.prompts, FormLocation(QStringLiteral("PushButton2_Click"))),
          m_bar(m_host.progress()) {}

    void run();
    const BatchReport& report() const { return m_report; }

private:
    // Read afresh at each use: entries may be removed while the encoder runs.
    int listedCount() const { return static_cast<int>(m_host.listedFiles().size()); }
    // True when there are files, somewhere to put their outputs and an encoder; the user is
    // told what is missing.
    bool ready();
    void convertEntry(int position);
    // Where source's output goes under the save option as it stands now; choice is that option.
    QString outputOf(const QString& source, OutputChoice& choice);
    // Refuses the output or runs the encoder, after the sound decoder when the plan has one,
    // and waits for its end, which the report takes in.
    void convertFile(const QString& source, const QString& output, const OutputChoice& choice,
                     const QString& program, ConversionPlan plan);
    // Runs program to its end while the window stays live and the bar shows the wait.
    RunOutcome runAndWait(const QString& program, const QStringList& arguments);
    // Takes the busy sign down, resets the bar and tells how the batch went.
    void finish();

    const BatchContext& m_context;
    BatchHost& m_host;
    GuardedProcedure m_guard;
    ProgressSink& m_bar;
    BatchReport m_report;
    FileRules m_rules;
    const QString m_soundDecoder = FindSoundDecoder();
};

void WindowBatch::run() {
    if (m_guard.test(100, [&] { return m_context.isConverting; }))
        return;
    m_guard.step(102, [&] { m_context.isConverting = true; });
    if (ready()) {
        int total = 0;
        m_guard.step(108, [&] { total = listedCount(); });
        for (int position = 1; position <= total; ++position)
            convertEntry(position);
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
            const OutputChoice choice = m_host.outputChoice();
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

void WindowBatch::convertEntry(int position) {
    m_guard.step(110, [&] { m_host.showBusy(true); });
    // An entry removed since the batch began is skipped; nothing stands in for it.
    bool present = false;
    QString source;
    m_guard.step(112, [&] {
        present = position <= listedCount();
        if (present)
            source = m_host.listedFiles().at(position - 1);
    });
    if (!present)
        return;
    // A source listed again is converted once; a failed one is named once.
    const FileRules::Earlier earlier = m_rules.earlier(source);
    if (earlier == FileRules::Earlier::Converted)
        m_report.add(m_rules.repeated(source, {}));
    if (earlier != FileRules::Earlier::None)
        return;
    m_guard.step(114, [&] { m_bar.setPosition(BarPositionFor(position, listedCount())); });
    m_guard.step(
        116, [&] { m_bar.setCaption(QStringLiteral("Processing: ") + GetFileNamePart(source)); });
    m_guard.step(118, PumpEvents);
    OutputChoice choice;
    const QString output = outputOf(source, choice);
    QString program;
    m_guard.step(132, [&] { program = EncoderPath(m_context.programFolder); });
    ConversionPlan plan;
    m_guard.step(134, [&] { plan = PlanFor(source, !m_soundDecoder.isEmpty()); });
    m_guard.step(138, [&] { convertFile(source, output, choice, program, plan); });
}

QString WindowBatch::outputOf(const QString& source, OutputChoice& choice) {
    QString extension;
    m_guard.step(120, [&] { extension = QStringLiteral("avi"); });
    QString output;
    m_guard.step(122, [&] { output = StripExtension(source) + QLatin1Char('.') + extension; });
    if (m_guard.test(124, [&] {
            choice = m_host.outputChoice();
            return choice.toFolder;
        })) {
        m_guard.step(126, [&] { output = OutputInFolder(choice.folderText, output); });
    } else if (m_guard.test(128, [&] { return choice.besideSource; })) {
        m_guard.step(130, [&] { output = OutputInFolder(GetFolderPart(source), output); });
    }
    return output;
}

void WindowBatch::convertFile(const QString& source, const QString& output,
                              const OutputChoice& choice, const QString& program,
                              ConversionPlan plan) {
    ++m_report.handled;
    const QString refused =
        m_rules.refusal(source, output, choice, m_host.listedFiles(), m_host.listRevision());
    if (!refused.isEmpty()) {
        m_report.add(m_rules.failed(source, output, refused));
        return;
    }
    if (!plan.hasPicture) {
        m_report.add(m_rules.failed(source, output, NoPictureReason()));
        return;
    }
    m_rules.started(source, output);
    RunOutcome outcome;
    QString sound;
    try {
        if (plan.decodeSound)
            sound = DecodeSound(source, output, m_soundDecoder, plan,
                                [this](const QString& decoder, const QStringList& arguments) {
                                    return runAndWait(decoder, arguments);
                                });
        outcome = runAndWait(program, PlannedEncoderArguments(source, output, plan, sound));
    } catch (...) {
        RemoveSoundFile(sound);
        m_report.add(
            m_rules.failed(source, output, QStringLiteral("the wait for the encoder failed")));
        throw;
    }
    RemoveSoundFile(sound);
    m_report.add(m_rules.ended(source, output, outcome, {}, plan));
}

RunOutcome WindowBatch::runAndWait(const QString& program, const QStringList& arguments) {
    return RunAndWait({.program = program,
                       .arguments = arguments,
                       .progress = &m_bar,
                       .baseText = m_bar.caption(),
                       .startPosition = m_bar.position(),
                       .itemCount = listedCount()});
}

void WindowBatch::finish() {
    m_guard.step(142, [&] { m_host.showBusy(false); });
    m_guard.step(144, [&] { m_bar.setPosition(0); });
    m_guard.step(146, [&] { m_bar.setCaption(QStringLiteral("Progress Bar")); });
    m_guard.step(148, [&] { m_host.tell(BatchEndMessage(m_report)); });
}
} // namespace

BatchReport RunConversionBatch(const BatchContext& context) {
    WindowBatch batch(context);
    batch.run();
    return batch.report();
}
