#pragma once

#include "convert/job/job_server.h"
#include "support/stand_in_encoder.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

inline const QString ConverterProgram = QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter");

// A copy of the program in programFolder with the built job server beside it, as installed;
// answers the copy's path.
inline QString CopyConverterInto(const QString& programFolder) {
    QDir().mkpath(programFolder);
    const QString program = programFolder + QStringLiteral("/reelwright-converter");
    if (!QFile::copy(ConverterProgram, program) ||
        !QFile::link(QStringLiteral(REEL_JOB_SERVER_PATH), JobServerPath(programFolder)))
        return {};
    return program;
}

struct CommandRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// The program as a script or a shell would start it: no display, no Qt settings, and a home
// and configuration folder of its own that must stay empty.
class CommandLine {
public:
    CommandLine() {
        QDir(root.path()).mkpath(QStringLiteral("config"));
        QDir(root.path()).mkpath(QStringLiteral("work"));
    }

    QString config() const { return root.filePath(QStringLiteral("config")); }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString folder(const QString& name) const {
        const QString path = root.filePath(QStringLiteral("work/") + name);
        QDir().mkpath(path);
        return path;
    }

    // A copy of the program in a program folder of its own, with the built job server and a
    // stand-in in the encoder's place; answers the copy's path.
    QString programWithStandIn(const QString& behaviour) {
        const QString folder = root.filePath(QStringLiteral("program"));
        const QString program = CopyConverterInto(folder);
        standIn.emplace(folder + QStringLiteral("/mencoder"),
                        root.filePath(QStringLiteral("calls.log")), behaviour);
        return program;
    }

    // Sets a process up to run the program as run() does, for a test that drives it.
    void prepare(QProcess& process) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), searchPath);
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work());
    }

    CommandRun run(const QStringList& arguments, const QString& program = ConverterProgram) const {
        QProcess process;
        prepare(process);
        process.start(program, arguments);
        CommandRun result;
        if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.lines = QString::fromUtf8(process.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir root;
    std::optional<StandInEncoder> standIn;
    // Where the program looks for the programs it runs by name, such as ffmpeg.
    QString searchPath = qEnvironmentVariable("PATH");
};
