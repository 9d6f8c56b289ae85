#include "app/command_line.h"

#include "app/convert_options.h"
#include "app/convert_report.h"
#include "app/error_stream.h"
#include "app/qt_window_options.h"
#include "app/terminal_prompts.h"
#include "convert/batch/parallel_conversion.h"
#include "convert/job/encoder_arguments.h"
#include "convert/job/job_server.h"
#include "filelist/path_expansion.h"
#include "platform/system/open_file_limit.h"
#include "platform/system/program_arguments.h"
#include "platform/system/standard_output.h"
#include "platform/system/stop_signals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
int UsageError(const QString& text) {
    TellOnStandardError(
        text + QStringLiteral("\nTry 'reelwright-converter --help' for more information."));
    return ConvertExit::Usage;
}

// The arguments as Qt reads them, and the paths among them whose bytes are not text, which Qt
// reads as another name: by that name made absolute, with their own bytes.
struct Arguments {
    QStringList decoded;
    QHash<QString, QByteArray> unreadable;
};

Arguments ReadArguments(int argc, const char* const argv[]) {
    Arguments arguments{QCoreApplication::arguments(), {}};
    for (int i = 1; i < argc && i < arguments.decoded.size(); ++i)
        if (!ArgumentIsText(argv[i]))
            arguments.unreadable.insert(AbsolutePath(arguments.decoded[i]), argv[i]);
    return arguments;
}

// The jobs asked for, lowered to what the limit on open files allows; a lowering is told.
int JobsAllowed(int jobs) {
    const int allowedJobs = JobsWithinDescriptors(jobs, FreeFileDescriptors());
    if (allowedJobs >= jobs)
        return jobs;
    TellOnStandardError(
        QStringLiteral("running %1 %2 at once, not %3: the limit on open files "
                       "allows no more")
            .arg(allowedJobs)
            .arg(allowedJobs == 1 ? QStringLiteral("encoder") : QStringLiteral("encoders"))
            .arg(jobs));
    return allowedJobs;
}

// What the given paths stand for: the files to convert, the paths that stand for none, and
// the names to tell as failed because their bytes are not text (given ones first, then those
// met in the given folders).
struct Sources {
    ExpandedPaths expanded;
    QList<QByteArray> unreadableNames;
};

Sources FindSources(const ConvertOptions& options, const QHash<QString, QByteArray>& unreadable) {
    QStringList paths;
    QList<QByteArray> unreadableNames;
    for (const QString& path : options.paths) {
        if (unreadable.contains(path))
            unreadableNames.append(unreadable.value(path));
        else
            paths.append(path);
    }
    TerminalPrompts prompts;
    Sources sources{ExpandPaths(paths, QStringLiteral("*.") + options.extension, prompts),
                    std::move(unreadableNames)};
    sources.unreadableNames.append(sources.expanded.pathsNotText);
    return sources;
}

ConvertReport::Style ReportStyle(const ConvertOptions& options) {
    return options.json    ? ConvertReport::Style::Json
           : options.quiet ? ConvertReport::Style::Quiet
                           : ConvertReport::Style::Lines;
}

// Tells, before any file is converted, what cannot be converted at all.
void TellUnconvertible(ConvertReport& report, const Sources& sources) {
    for (const QByteArray& name : sources.unreadableNames)
        report.unreadableName(
            name, QStringLiteral("its name is not valid text in this system's encoding, so "
                                 "it cannot be handled"));
    for (const UnusablePath& path : sources.expanded.unusable)
        report.unusable(path.path, path.reason);
}

int ExitStatus(const ConvertReport& report, const ParallelConversion& conversion) {
    if (report.writingFailed())
        return ConvertExit::ReportNotWritten;
    if (conversion.stopping())
        return ConvertExit::Interrupted;
    return report.failed() > 0 ? ConvertExit::SomeFailed : ConvertExit::AllConverted;
}

int Convert(const ConvertOptions& options, const QHash<QString, QByteArray>& unreadable) {
    // In the system's own form, as the encoder's path is shown and given to it.
    const QString programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    const QString encoder = EncoderPath(programFolder);
    if (!CanRunEncoder(encoder)) {
        TellOnStandardError(QStringLiteral("Encoder not found: ") + encoder);
        return ConvertExit::EncoderNotFound;
    }
    const int jobs = JobsAllowed(options.jobs);
    const Sources sources = FindSources(options, unreadable);
    ConvertReport report(ReportStyle(options), static_cast<int>(sources.expanded.files.size()));
    TellUnconvertible(report, sources);

    ParallelConversion conversion({.sources = sources.expanded.files,
                                   .outputFolder = options.outputFolder,
                                   .encoder = encoder,
                                   .jobServer = JobServerPath(programFolder),
                                   .jobs = jobs,
                                   .watchProgress = report.watchesProgress(),
                                   .skipExisting = options.skipExisting});
    conversion.fileEnded = [&](const FileEnd& end) {
        report.fileEnded(end);
        report.showLive(conversion);
    };
    conversion.progressChanged = [&] { report.showLive(conversion); };
    report.writeFailed = [&] { conversion.stopStarting(); };

    const StopSignals stopSignals([&](int number) {
        report.clearLive();
        // Asked twice: end now, as the signal would have ended us.
        if (conversion.stopping())
            StopSignals::endAs(number);
        TellOnStandardError(QStringLiteral(
            "stopping; the running files finish first (Ctrl+C again to quit at once)"));
        conversion.stopStarting();
    });

    if (!report.writingFailed())
        conversion.run();
    report.summary(conversion.notStartedCount());
    return ExitStatus(report, conversion);
}

bool Print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
               std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}
} // namespace

bool IsCommandLineOnly(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* const argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            return false;
        for (const char* option : {"--convert", "--help", "-h", "--version", "-v"})
            if (std::strcmp(argument, option) == 0)
                return true;
        // Any other option is most likely a forgotten --convert, which the command line tells.
        if (argument[0] == '-') {
            const int qtOption = QtWindowOptionLength(argument);
            if (qtOption == 0)
                return true;
            i += qtOption - 1;
        }
    }
    return false;
}

int RunCommandLine(int argc, const char* const argv[]) {
    // A closed standard output must not end us while encoders write: writes then fail, and the
    // report says so.
    KeepRunningWhenOutputCloses();
    const Arguments arguments = ReadArguments(argc, argv);
    const ParsedCommand command = ParseCommandLine(arguments.decoded, QThread::idealThreadCount());
    switch (command.kind) {
    case ParsedCommand::Kind::Help:
    case ParsedCommand::Kind::Version:
        if (Print(command.text))
            return ConvertExit::AllConverted;
        TellOnStandardError(QStringLiteral("standard output could not be written: ") +
                            QString::fromLocal8Bit(std::strerror(errno)));
        return ConvertExit::ReportNotWritten;
    case ParsedCommand::Kind::Usage:
        return UsageError(command.text);
    case ParsedCommand::Kind::Convert:
        break;
    }
    return Convert(command.options, arguments.unreadable);
}
