#include "app/command_line.h"

#include "convert/conversion_batch.h"
#include "convert/file_rules.h"
#include "convert/parallel_conversion.h"
#include "filelist/path_expansion.h"
#include "platform/open_file_limit.h"
#include "platform/prompts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
const char* const HelpText =
    "Converts MP4 files to AVI with the encoder beside the program, without a window.\n"
    "\n"
    "Each PATH that is a file is converted as given; a folder is searched with all its\n"
    "subfolders for files ending in .EXT. Every file prints one line when it ends, then a\n"
    "summary follows. An AVI file is written as NAME.avi.XXXXXX.part beside its final name and\n"
    "takes that name only once it is whole.\n"
    "\n"
    "Ctrl+C (or a termination request) starts no further file: the running encoders finish\n"
    "their files, which are reported, and the files not started are counted. Press Ctrl+C again\n"
    "to quit at once; the running encoders then finish their files unreported, and those keep\n"
    "their .part names.\n"
    "\n"
    "Exit status: 0 all converted, 1 a file failed, 2 usage error, 3 encoder not found,\n"
    "130 stopped by Ctrl+C.";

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

QString AbsolutePath(const QString& path) {
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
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

// What the run prints: a line per file, and on a terminal a live line beneath them.
class Report {
public:
    Report(bool quiet, int total)
        : m_quiet(quiet), m_live(!quiet && ::isatty(STDOUT_FILENO) == 1), m_total(total) {}

    void fileLine(const QString& line, bool failure) {
        if (m_quiet && !failure)
            return;
        clearLive();
        std::fprintf(stdout, "%s\n", qPrintable(line));
        std::fflush(stdout);
    }

    void showLive(const ParallelConversion& conversion) {
        if (!m_live)
            return;
        QString line = QStringLiteral("%1 of %2 done").arg(conversion.doneCount()).arg(m_total);
        for (const RunningFile& file : conversion.running()) {
            line += QStringLiteral("  ") + QFileInfo(file.source).fileName();
            if (file.percent)
                line += QStringLiteral(" %1%").arg(*file.percent);
        }
        winsize size{};
        const int width = ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1
                              ? size.ws_col - 1
                              : 79;
        std::fprintf(stdout, "\r\033[K%s", qPrintable(line.left(width)));
        std::fflush(stdout);
        m_shown = true;
    }

    void clearLive() {
        if (!m_shown)
            return;
        std::fputs("\r\033[K", stdout);
        std::fflush(stdout);
        m_shown = false;
    }

    bool quiet() const { return m_quiet; }

private:
    bool m_quiet;
    bool m_live;
    int m_total;
    bool m_shown = false;
};
} // namespace

bool IsConvertCommand(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--convert") == 0)
            return true;
    }
    return false;
}

int RunConvertCommand() {
    QCoreApplication::setApplicationVersion(QStringLiteral(REEL_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(HelpText));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption convert(QStringLiteral("convert"),
                                     QStringLiteral("Convert the files, without a window."));
    const QCommandLineOption outputFolder(QStringLiteral("output-folder"),
                                          QStringLiteral("Write the AVI files into DIR, which "
                                                         "must exist."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption besideSource(
        QStringLiteral("beside-source"),
        QStringLiteral("Write each AVI file into the folder of its source."));
    const QCommandLineOption extension(
        QStringLiteral("extension"),
        QStringLiteral("In folders, take files ending in .EXT, in any letter case (default: "
                       "mp4)."),
        QStringLiteral("EXT"), QStringLiteral("mp4"));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QStringLiteral("Run up to N encoders at once (default: the "
                                                 "number of processors)."),
                                  QStringLiteral("N"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print only the files that failed."));
    parser.addOptions({convert, outputFolder, besideSource, extension, jobs, quiet});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("A file or folder to convert. Put -- before "
                                                "paths that begin with \"-\"."),
                                 QStringLiteral("[--] PATH..."));

    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(parser.errorText());
    if (parser.isSet(help))
        parser.showHelp(ConvertExit::AllConverted);
    if (parser.isSet(version))
        parser.showVersion();

    for (const QCommandLineOption& option : {outputFolder, extension, jobs})
        if (parser.values(option).size() > 1)
            return UsageError(QStringLiteral("--%1 given more than once.").arg(option.names()[0]));
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        return UsageError(QStringLiteral("No PATH given."));
    if (parser.isSet(outputFolder) == parser.isSet(besideSource))
        return UsageError(QStringLiteral("Give exactly one of --output-folder and "
                                         "--beside-source."));
    QString folder;
    if (parser.isSet(outputFolder)) {
        folder = AbsolutePath(parser.value(outputFolder));
        const QString refusal = OutputFolderRefusal(folder);
        if (folder.isEmpty() || !refusal.isEmpty())
            return UsageError(QStringLiteral("The output folder \"%1\" does not exist.")
                                  .arg(parser.value(outputFolder)));
    }
    QString suffix = parser.value(extension);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    if (suffix.isEmpty())
        return UsageError(QStringLiteral("--extension needs a non-empty EXT."));
    int jobCount = QThread::idealThreadCount();
    if (parser.isSet(jobs)) {
        bool number = false;
        jobCount = parser.value(jobs).toInt(&number);
        if (!number || jobCount < 1)
            return UsageError(QStringLiteral("--jobs needs a whole number of at least 1, not "
                                             "\"%1\".")
                                  .arg(parser.value(jobs)));
    }

    const QString encoder = EncoderPath(QCoreApplication::applicationDirPath());
    if (!CanRunEncoder(encoder)) {
        std::fprintf(stderr, "reelwright-converter: Encoder not found: %s\n", qPrintable(encoder));
        return ConvertExit::EncoderNotFound;
    }

    const int allowedJobs = JobsWithinDescriptors(jobCount, FreeFileDescriptors());
    if (allowedJobs < jobCount) {
        std::fprintf(stderr,
                     "reelwright-converter: running %d encoders at once, not %d: the limit on "
                     "open files allows no more\n",
                     allowedJobs, jobCount);
        jobCount = allowedJobs;
    }

    QStringList absolute;
    for (const QString& path : paths)
        absolute.append(AbsolutePath(path));
    TerminalPrompts prompts;
    const ExpandedPaths expanded = ExpandPaths(absolute, QStringLiteral("*.") + suffix, prompts);

    Report report(parser.isSet(quiet), static_cast<int>(expanded.files.size()));
    int converted = 0;
    int failed = 0;
    for (const UnusablePath& unusable : expanded.unusable) {
        ++failed;
        report.fileLine(QStringLiteral("failed %1: %2").arg(unusable.path, unusable.reason), true);
    }

    ParallelConversion conversion(
        {.sources = expanded.files,
         .outputFolder = folder,
         .encoder = encoder,
         .jobs = jobCount,
         .watchProgress = ::isatty(STDOUT_FILENO) == 1 && !report.quiet()});
    conversion.fileEnded = [&](const FileEnd& end) {
        switch (end.kind) {
        case FileEnd::Kind::Converted:
            ++converted;
            report.fileLine(
                QStringLiteral("ok %1 -> %2%3")
                    .arg(end.source, end.output,
                         end.withoutSound
                             ? QStringLiteral(" (without sound: the encoder cannot read its audio)")
                             : QString()),
                false);
            break;
        case FileEnd::Kind::Failed:
            ++failed;
            report.fileLine(QStringLiteral("failed %1: %2").arg(end.source, end.reason), true);
            break;
        case FileEnd::Kind::Repeated:
            report.fileLine(QStringLiteral("repeated %1: listed more than once, converted once")
                                .arg(end.source),
                            false);
            break;
        }
        report.showLive(conversion);
    };
    conversion.progressChanged = [&] { report.showLive(conversion); };

    std::optional<QSocketNotifier> stopWatch;
    if (CatchStopSignals()) {
        stopWatch.emplace(StopSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(&*stopWatch, &QSocketNotifier::activated, [&] {
            char number = 0;
            while (::read(StopSignalPipe[0], &number, 1) == 1) {
                if (conversion.stopping()) {
                    // Asked twice: end now, as the signal would have ended us.
                    report.clearLive();
                    std::signal(number, SIG_DFL);
                    ::raise(number);
                }
                report.clearLive();
                std::fprintf(stderr,
                             "reelwright-converter: stopping; the running files finish first "
                             "(Ctrl+C again to quit at once)\n");
                conversion.stopStarting();
            }
        });
    }

    conversion.run();
    report.clearLive();
    if (!report.quiet()) {
        QString summary = QStringLiteral("%1 converted, %2 failed").arg(converted).arg(failed);
        if (conversion.notStartedCount() > 0)
            summary += QStringLiteral(", %1 not started").arg(conversion.notStartedCount());
        std::fprintf(stdout, "%s\n", qPrintable(summary));
    }
    if (conversion.stopping())
        return ConvertExit::Interrupted;
    return failed > 0 ? ConvertExit::SomeFailed : ConvertExit::AllConverted;
}
