#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, once its arguments are read.
struct ConvertOptions {
    // The files and folders to convert, made absolute against the current folder.
    QStringList paths;
    // The output folder, made absolute, or empty text for outputs beside their sources.
    QString outputFolder;
    // Without the dot.
    QString extension = QStringLiteral("mp4");
    int jobs = 1;
    bool quiet = false;
    bool json = false;
    bool skipExisting = false;
};

struct ParsedCommand {
    enum class Kind {
        Convert,
        Help,
        Version,
        // text says what is wrong.
        Usage
    };
    Kind kind = Kind::Usage;
    ConvertOptions options;
    QString text;
};

// Reads the program's arguments (the first being the program itself). defaultJobs is the number
// of encoders when "--jobs" is not given. The paths are checked only as far as the options need:
// the output folder must be one.
ParsedCommand ParseCommandLine(const QStringList& arguments, int defaultJobs);

// path made absolute against the current folder and clean, in the system's own form, as a dialog
// or a drop gives a path; a ".." after a link goes up from where the link leads, as the system
// takes it. Empty text stays empty.
QString AbsolutePath(const QString& path);

// What "--help" prints.
QString HelpText();
