#include "convert/conversion_batch.h"

#include "common/error_report.h"
#include "convert/batch_host.h"
#include "convert/file_rules.h"
#include "convert/progress_sink.h"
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

void RunConversionBatch(const BatchContext& context) {
    GuardedProcedure guard(context.prompts, FormLocation(QStringLiteral("PushButton2_Click")));
    BatchHost& host = context.host;
    const auto tell = [&host](const QString& text) { host.tell(text); };
    const auto listed = [&host] { return static_cast<int>(host.listedFiles().size()); };
    ProgressSink& bar = host.progress();

    if (guard.test(100, [&] { return context.isConverting; }))
        return;
    guard.step(102, [&] { context.isConverting = true; });

    bool ready = true;
    if (guard.test(104, [&] { return listed() == 0; })) {
        guard.step(152, [&] { tell(QStringLiteral("No files added.")); });
        ready = false;
    } else if (!guard.test(106, [&] {
                   const OutputChoice choice = host.outputChoice();
                   return IsFolder(choice.folderText) || choice.besideSource;
               })) {
        guard.step(150, [&] {
            tell(QStringLiteral("Folder does not exist. Please select another folder."));
        });
        ready = false;
    }

    // Without a runnable encoder every file would fail the same way; say so once instead.
    QString encoder;
    if (ready && !guard.test(108, [&] {
            encoder = EncoderPath(context.programFolder);
            return CanRunEncoder(encoder);
        })) {
        guard.step(108, [&] { tell(QStringLiteral("Encoder not found: ") + encoder); });
        ready = false;
    }

    if (ready) {
        int total = 0;
        guard.step(108, [&] { total = listed(); });
        BatchReport report;
        FileRules rules;

        for (int i = 1; i <= total; ++i) {
            guard.step(110, [&] { host.showBusy(true); });
            // An entry removed since the batch began is skipped; nothing stands in for it.
            bool present = false;
            QString source;
            guard.step(112, [&] {
                present = i <= listed();
                if (present)
                    source = host.listedFiles().at(i - 1);
            });
            if (!present)
                continue;
            // A source listed again is converted once; a failed one is named once.
            const FileRules::Earlier earlier = rules.earlier(source);
            if (earlier == FileRules::Earlier::Converted)
                report.add(rules.repeated(source, {}));
            if (earlier != FileRules::Earlier::None)
                continue;
            guard.step(114, [&] { bar.setPosition(BarPositionFor(i, listed())); });
            guard.step(116, [&] {
                bar.setCaption(QStringLiteral("Processing: ") + GetFileNamePart(source));
            });
            guard.step(118, PumpEvents);
            QString extension;
            guard.step(120, [&] { extension = QStringLiteral("avi"); });
            QString output;
            guard.step(122,
                       [&] { output = StripExtension(source) + QLatin1Char('.') + extension; });
            OutputChoice choice;
            if (guard.test(124, [&] {
                    choice = host.outputChoice();
                    return choice.toFolder;
                })) {
                guard.step(126, [&] { output = OutputInFolder(choice.folderText, output); });
            } else if (guard.test(128, [&] { return choice.besideSource; })) {
                guard.step(130, [&] { output = OutputInFolder(GetFolderPart(source), output); });
            }
            QString program;
            guard.step(132, [&] { program = EncoderPath(context.programFolder); });
            QStringList arguments;
            guard.step(134, [&] { arguments = EncoderArguments(source, output); });
            guard.step(138, [&] {
                ++report.handled;
                const QString refused =
                    rules.refusal(source, output, choice, host.listedFiles(), host.listRevision());
                if (!refused.isEmpty()) {
                    report.add(rules.failed(source, output, refused));
                    return;
                }
                rules.started(source, output);
                RunOutcome outcome;
                try {
                    outcome = RunAndWait({.program = program,
                                          .arguments = arguments,
                                          .progress = &bar,
                                          .baseText = bar.caption(),
                                          .startPosition = bar.position(),
                                          .itemCount = listed()});
                } catch (...) {
                    report.add(rules.failed(source, output,
                                            QStringLiteral("the wait for the encoder failed")));
                    throw;
                }
                report.add(rules.ended(source, output, outcome));
            });
        }

        guard.step(142, [&] { host.showBusy(false); });
        guard.step(144, [&] { bar.setPosition(0); });
        guard.step(146, [&] { bar.setCaption(QStringLiteral("Progress Bar")); });
        guard.step(148, [&] { tell(BatchEndMessage(report)); });
    }
    guard.step(154, [&] { context.isConverting = false; });
}
