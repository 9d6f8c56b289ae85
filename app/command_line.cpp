#include "app/command_line.h"

#include "app/convert_options.h"
#include "app/convert_report.h"
#include "convert/conversion_batch.h"
#include "convert/parallel_conversion.h"
#include "filelist/path_expansion.h"
#include "platform/open_file_limit.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Scan problems go to the error stream; a question has no one to answer it, so it is declined.
class TerminalPrompts : public Prompts {
public:
    void showMessage(const QString&, const QString& text, Icon) override {
        std::fprintf(stderr, "reelwright-converter: %s\n", qPrintable(text));
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

int UsageError(const QString& text) {
    std::fprintf(stderr,
                 "reelwright-converter: %s\nTry 'reelwright-converter --help' for more "
                 "information.\n",
                 qPrintable(text));
    return ConvertExit::Usage;
}

// Ctrl+C and termination requests arrive here; the handler only writes the signal's number,
// and the event loop does the rest.
int StopSignalPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(StopSignalPipe[1], &number, 1);
    errno = saved;
}

bool CatchStopSignals() {
    if (::pipe2(StopSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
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
        if (!QByteArrayView(argv[i]).isValidUtf8())
            arguments.unreadable.insert(
                QDir::cleanPath(QDir::current().absoluteFilePath(arguments.decoded[i])), argv[i]);
    return arguments;
}

int Convert(const ConvertOptions& options, const QHash<QString, QByteArray>& unreadable) {
    const QString encoder = EncoderPath(QCoreApplication::applicationDirPath());
    if (!CanRunEncoder(encoder)) {
        std::fprintf(stderr, "reelwright-converter: Encoder not found: %s\n", qPrintable(encoder));
        return ConvertExit::EncoderNotFound;
    }
    int jobs = options.jobs;
    const int allowedJobs = JobsWithinDescriptors(jobs, FreeFileDescriptors());
    if (allowedJobs < jobs) {
        std::fprintf(stderr,
                     "reelwright-converter: running %d encoders at once, not %d: the limit on "
                     "open files allows no more\n",
                     allowedJobs, jobs);
        jobs = allowedJobs;
    }

    QStringList paths;
    QList<QByteArray> unreadableNames;
    for (const QString& path : options.paths) {
        if (unreadable.contains(path))
            unreadableNames.append(unreadable.value(path));
        else
            paths.append(path);
    }
    TerminalPrompts prompts;
    const ExpandedPaths expanded =
        ExpandPaths(paths, QStringLiteral("*.") + options.extension, prompts);
    ConvertReport report(options.json    ? ConvertReport::Style::Json
                         : options.quiet ? ConvertReport::Style::Quiet
                                         : ConvertReport::Style::Lines,
                         static_cast<int>(expanded.files.size()));
    unreadableNames.append(expanded.pathsNotText);
    for (const QByteArray& name : unreadableNames)
        report.unreadableName(
            name, QStringLiteral("its name is not valid text in this system's encoding, so "
                                 "it cannot be handled"));
    for (const UnusablePath& path : expanded.unusable)
        report.unusable(path.path, path.reason);

    ParallelConversion conversion({.sources = expanded.files,
                                   .outputFolder = options.outputFolder,
                                   .encoder = encoder,
                                   .jobs = jobs,
                                   .watchProgress = report.watchesProgress(),
                                   .skipExisting = options.skipExisting});
    conversion.fileEnded = [&](const FileEnd& end) {
        report.fileEnded(end);
        report.showLive(conversion);
    };
    conversion.progressChanged = [&] { report.showLive(conversion); };
    report.writeFailed = [&] { conversion.stopStarting(); };

    std::optional<QSocketNotifier> stopWatch;
    if (CatchStopSignals()) {
        stopWatch.emplace(StopSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(&*stopWatch, &QSocketNotifier::activated, [&] {
            char number = 0;
            while (::read(StopSignalPipe[0], &number, 1) == 1) {
                report.clearLive();
                if (conversion.stopping()) {
                    // Asked twice: end now, as the signal would have ended us.
                    std::signal(number, SIG_DFL);
                    ::raise(number);
                }
                std::fprintf(stderr,
                             "reelwright-converter: stopping; the running files finish first "
                             "(Ctrl+C again to quit at once)\n");
                conversion.stopStarting();
            }
        });
    }

    if (!report.writingFailed())
        conversion.run();
    report.summary(conversion.notStartedCount());
    if (report.writingFailed())
        return ConvertExit::ReportNotWritten;
    if (conversion.stopping())
        return ConvertExit::Interrupted;
    return report.failed() > 0 ? ConvertExit::SomeFailed : ConvertExit::AllConverted;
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
    }
    return false;
}

int RunCommandLine(int argc, const char* const argv[]) {
    // A closed standard output must not end us while encoders write: writes then fail, and the
    // report says so.
    std::signal(SIGPIPE, SIG_IGN);
    const Arguments arguments = ReadArguments(argc, argv);
    const ParsedCommand command = ParseCommandLine(arguments.decoded, QThread::idealThreadCount());
    switch (command.kind) {
    case ParsedCommand::Kind::Help:
    case ParsedCommand::Kind::Version:
        if (Print(command.text))
            return ConvertExit::AllConverted;
        std::fprintf(stderr, "reelwright-converter: standard output could not be written: %s\n",
                     std::strerror(errno));
        return ConvertExit::ReportNotWritten;
    case ParsedCommand::Kind::Usage:
        return UsageError(command.text);
    case ParsedCommand::Kind::Convert:
        break;
    }
    return Convert(command.options, arguments.unreadable);
}
