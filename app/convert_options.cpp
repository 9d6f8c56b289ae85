/*
 * Turns the program's arguments into a command: help or version text, a usage problem, or checked
 * conversion options. The one option table in Options feeds both the parser and the help text, so
 * both share the same names, descriptions and defaults. ParseCommandLine tells window arguments
 * from conversion ones by a --convert before any --, and strips Qt's window options only for the
 * window. It then checks the conversion options in a fixed order, so the first problem found is
 * the one reported.
 */
#include "app/convert_options.h"

#include "app/qt_window_options.h"
#include "platform/system/opened_path.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {
// Printed at the head of the help, in place of the usage line Qt generates.
const char* const Usage =
    "Usage: reelwright-converter --convert (--output-folder DIR | --beside-source) [OPTION]...\n"
    "                           [--] PATH...\n"
    "       reelwright-converter [PATH]...\n";

const char* const Description =
    "Converts MP4 files to AVI with the encoder beside the program. With --convert it works\n"
    "without a window; without it, the window opens with the PATHs in its list.\n"
    "\n"
    "Each PATH that is a file is converted as given; a folder is searched with all its\n"
    "subfolders for files ending in .EXT. Every file prints one line when it ends, then a\n"
    "summary follows. A name holding control characters, or beginning with ', is printed\n"
    "quoted as a shell would read it back: 'a'$'\\n''b.mp4'. An AVI file is written into a\n"
    "new folder beside its final name, NAME.avi.XXXXXX.part, and moves out to that name only\n"
    "once it is whole.\n"
    "\n"
    "Ctrl+C (or a termination request) starts no further file: the running encoders finish\n"
    "their files, which are reported, and the files not started are counted. Press Ctrl+C again\n"
    "to quit at once; the running encoders then finish their files unreported, and each file\n"
    "still takes its final name once it is whole.\n";

// Follows the option list; the statuses listed match the ConvertExit values.
const char* const Closing =
    "\n"
    "Exit status: 0 all converted, 1 a file failed, 2 usage error, 3 encoder not found,\n"
    "4 the report could not be written, 130 stopped by Ctrl+C.\n"
    "\n"
    "Report problems at https://www.brindleco.com/\n";

struct Options {
    QCommandLineOption convert{QStringLiteral("convert"),
                               QStringLiteral("Convert the files, without a window.")};
    QCommandLineOption outputFolder{
        QStringLiteral("output-folder"),
        QStringLiteral("Write the AVI files into DIR, which must exist."), QStringLiteral("DIR")};
    QCommandLineOption besideSource{
        QStringLiteral("beside-source"),
        QStringLiteral("Write each AVI file into the folder of its source.")};
    // The last argument is the default, so value() answers mp4 when the option is absent.
    QCommandLineOption extension{
        QStringLiteral("extension"),
        QStringLiteral("In folders, take files ending in .EXT, in any letter case (default: "
                       "mp4)."),
        QStringLiteral("EXT"), QStringLiteral("mp4")};
    // No default here: ParseCommandLine applies the processor count it receives as defaultJobs.
    QCommandLineOption jobs{QStringLiteral("jobs"),
                            QStringLiteral("Run up to N encoders at once (default: the number of "
                                           "processors)."),
                            QStringLiteral("N")};
    QCommandLineOption skipExisting{
        QStringLiteral("skip-existing"),
        QStringLiteral("Pass over a file whose AVI file already stands whole and no older than "
                       "the file itself.")};
    QCommandLineOption quiet{QStringLiteral("quiet"),
                             QStringLiteral("Print only the files that failed.")};
    QCommandLineOption json{QStringLiteral("json"),
                            QStringLiteral("Print one JSON object per file and one for the "
                                           "summary, and nothing else.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};

    // Applied to a fresh parser both for parsing and for the help text, so the two never list
    // different options.
    void addTo(QCommandLineParser& parser) const {
        parser.addOptions({convert, outputFolder, besideSource, extension, jobs, skipExisting,
                           quiet, json, help, version});
        parser.addPositionalArgument(QStringLiteral("PATH"),
                                     QStringLiteral("A file or folder to convert. Put -- before "
                                                    "paths that begin with \"-\"."),
                                     QStringLiteral("[--] PATH..."));
    }
};

ParsedCommand UsageProblem(const QString& text) {
    return {ParsedCommand::Kind::Usage, {}, text};
}

// Said to arguments meant for the window that hold an option of the command line or none at all.
const char* const WindowTakesPaths = "To convert without a window, give --convert; to open a "
                                     "path that begins with \"-\" in the window, put -- "
                                     "before it.";

// Whether "--convert" stands among the arguments before any "--".
bool AsksToConvert(const QStringList& arguments) {
    // indexOf answers -1 when there is no --, and mid(0, -1) then takes the whole list; with ["a",
    // "--", "--convert"] only ["a"] is searched and the answer is false.
    const QStringList options = arguments.mid(0, arguments.indexOf(QStringLiteral("--")));
    return options.contains(QStringLiteral("--convert"));
}
} // namespace

QString AbsolutePath(const QString& path) {
    // An empty path is answered unchanged instead of being made absolute; any other path comes
    // back in the system's separators.
    return path.isEmpty() ? path : QDir::toNativeSeparators(PathAsOpened(path));
}

QString HelpText() {
    QCommandLineParser parser;
    Options().addTo(parser);
    // Qt's own text begins with a usage line of its making; ours says more.
    const QString generated = parser.helpText();
    // Everything before Qt's "Options:" heading is dropped, so only its option list stands between
    // our own texts.
    const qsizetype options = generated.indexOf(QStringLiteral("Options:"));
    return QString::fromUtf8(Usage) + QLatin1Char('\n') + QString::fromUtf8(Description) +
           QLatin1Char('\n') + generated.mid(options).trimmed() + QLatin1Char('\n') +
           QString::fromUtf8(Closing);
}

ParsedCommand ParseCommandLine(const QStringList& arguments, int defaultJobs) {
    QCommandLineParser parser;
    const Options option;
    option.addTo(parser);
    // Without --convert the arguments are the window's, which takes Qt's options too.
    const bool forWindow = !AsksToConvert(arguments);
    // For the window, Qt's options are removed first so the parser does not reject them as
    // unknown; its error then also gets the hint on converting or opening a dash path.
    if (!parser.parse(forWindow ? WithoutQtWindowOptions(arguments) : arguments))
        return UsageProblem(forWindow ? parser.errorText() + QLatin1Char('\n') +
                                            QLatin1String(WindowTakesPaths)
                                      : parser.errorText());
    // Help and version are answered before every other check, even for window arguments and even
    // without any path.
    if (parser.isSet(option.help))
        return {ParsedCommand::Kind::Help, {}, HelpText()};
    if (parser.isSet(option.version))
        return {ParsedCommand::Kind::Version,
                {},
                QStringLiteral("reelwright-converter " REEL_VERSION "\n")};

    // Past help and version, arguments without --convert have nothing to run here, so they get the
    // hint alone.
    if (forWindow)
        return UsageProblem(QLatin1String(WindowTakesPaths));
    // The parser keeps every repeat of these value options and value() answers only the last, so a
    // repeat is refused rather than silently overridden.
    for (const QCommandLineOption& single : {option.outputFolder, option.extension, option.jobs})
        if (parser.values(single).size() > 1)
            return UsageProblem(
                QStringLiteral("--%1 given more than once.").arg(single.names().constFirst()));
    ConvertOptions options;
    for (const QString& path : parser.positionalArguments())
        options.paths.append(AbsolutePath(path));
    if (options.paths.isEmpty())
        return UsageProblem(QStringLiteral("No PATH given."));
    // Both given or neither given compare equal, and both cases are refused.
    if (parser.isSet(option.outputFolder) == parser.isSet(option.besideSource))
        return UsageProblem(
            QStringLiteral("Give exactly one of --output-folder and --beside-source."));
    if (parser.isSet(option.outputFolder)) {
        const QString given = parser.value(option.outputFolder);
        options.outputFolder = AbsolutePath(given);
        const QFileInfo folder(options.outputFolder);
        // An empty value fails the existence check, and the message quotes the value as given
        // rather than made absolute.
        if (given.isEmpty() || !folder.exists())
            return UsageProblem(
                QStringLiteral("The output folder \"%1\" does not exist.").arg(given));
        if (!folder.isDir())
            return UsageProblem(
                QStringLiteral("The output folder \"%1\" is not a folder.").arg(given));
    }
    options.extension = parser.value(option.extension);
    // One leading dot is dropped, so ".mp4" and "mp4" both give mp4; a lone "." leaves nothing and
    // is refused below.
    if (options.extension.startsWith(QLatin1Char('.')))
        options.extension.remove(0, 1);
    if (options.extension.isEmpty())
        return UsageProblem(QStringLiteral("--extension needs a non-empty EXT."));
    options.jobs = defaultJobs;
    if (parser.isSet(option.jobs)) {
        bool number = false;
        // toInt reports failure for "4x" and for numbers beyond int's range, while "0" and "-2"
        // parse but fall below 1; all four are refused, quoting the text as given.
        options.jobs = parser.value(option.jobs).toInt(&number);
        if (!number || options.jobs < 1)
            return UsageProblem(
                QStringLiteral("--jobs needs a whole number of at least 1, not \"%1\".")
                    .arg(parser.value(option.jobs)));
    }
    options.quiet = parser.isSet(option.quiet);
    options.json = parser.isSet(option.json);
    options.skipExisting = parser.isSet(option.skipExisting);
    // Checked after every other value is read, so this conflict is reported only when nothing
    // earlier failed.
    if (options.quiet && options.json)
        return UsageProblem(QStringLiteral("Give at most one of --quiet and --json."));
    return {ParsedCommand::Kind::Convert, options, {}};
}
