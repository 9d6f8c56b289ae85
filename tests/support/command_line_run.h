#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline const QString ConverterProgram = QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter");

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

    CommandRun run(const QStringList& arguments, const QString& program = ConverterProgram) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work());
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
};
