/*
 * Lays out program folders for tests. It copies shipped files from the source tree's
 * assets/program folder, links in the built encoder and job server, and writes small files. Every
 * helper here except ProgramAssetPath throws std::runtime_error on failure instead of returning a
 * flag.
 */
#include "support/program_assets.h"

#include "convert/job/encoder_arguments.h"
#include "convert/job/job_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

QString ProgramAssetPath(const QString& relativePath) {
    return QStringLiteral(REEL_SOURCE_DIR "/assets/program/") + relativePath;
}

void CopyProgramAsset(const QString& programFolder, const QString& relativePath) {
    const QString target = programFolder + QLatin1Char('/') + relativePath;
    // Makes the target's parent folders, so relative paths with subfolders work.
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy does not overwrite, so a target that already exists also makes this throw.
    if (!QFile::copy(ProgramAssetPath(relativePath), target))
        throw std::runtime_error("cannot copy " + relativePath.toStdString());
}

void LinkProgramTools(const QString& programFolder) {
    QDir().mkpath(programFolder);
    // The link names come from EncoderPath and JobServerPath for this folder. An existing file at
    // either path also makes linking fail and throw.
    if (!QFile::link(QStringLiteral(REEL_MENCODER_PATH), EncoderPath(programFolder)) ||
        !QFile::link(QStringLiteral(REEL_JOB_SERVER_PATH), JobServerPath(programFolder)))
        throw std::runtime_error("cannot lay out the program folder " +
                                 programFolder.toStdString());
}

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write throws as well.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
