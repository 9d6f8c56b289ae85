#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// One encoded clip per test run, copied for every further file.
const QString& TemplateClip() {
    static QTemporaryDir folder;
    static const QString clip = [] {
        const QString path = folder.filePath(QStringLiteral("template.mp4"));
        const bool made =
            Run(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"),
                                           QStringLiteral("-loglevel"),
                                           QStringLiteral("error"),
                                           QStringLiteral("-y"),
                                           QStringLiteral("-f"),
                                           QStringLiteral("lavfi"),
                                           QStringLiteral("-i"),
                                           QStringLiteral("testsrc=size=64x48:rate=10:duration=1"),
                                           QStringLiteral("-f"),
                                           QStringLiteral("lavfi"),
                                           QStringLiteral("-i"),
                                           QStringLiteral("sine=frequency=440:duration=1"),
                                           QStringLiteral("-c:v"),
                                           QStringLiteral("libx264"),
                                           QStringLiteral("-pix_fmt"),
                                           QStringLiteral("yuv420p"),
                                           QStringLiteral("-c:a"),
                                           QStringLiteral("aac"),
                                           QStringLiteral("-shortest"),
                                           path});
        return made ? path : QString();
    }();
    return clip;
}
} // namespace

bool MakeMp4(const QString& path) {
    const QString& clip = TemplateClip();
    if (clip.isEmpty())
        return false;
    QFile::remove(path);
    return QFile::copy(clip, path);
}

bool MakeClip(const QString& path, const QStringList& options, bool withSound) {
    QStringList arguments = {
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
        QStringLiteral("error"),        QStringLiteral("-y"),
        QStringLiteral("-f"),           QStringLiteral("lavfi"),
        QStringLiteral("-i"),           QStringLiteral("testsrc=size=64x48:rate=10:duration=1")};
    if (withSound)
        arguments += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-shortest")};
    return Run(QStringLiteral("ffmpeg"), arguments + options + QStringList{path});
}

bool EncodeWithRealEncoder(const QString& source, const QString& output) {
    return Run(QStringLiteral(REEL_MENCODER_PATH),
               {QStringLiteral("-really-quiet"), QStringLiteral("-oac"), QStringLiteral("pcm"),
                QStringLiteral("-ovc"), QStringLiteral("copy"), source, QStringLiteral("-o"),
                output});
}

QStringList ProbeStreams(const QString& path) {
    QByteArray output;
    if (!Run(QStringLiteral("ffprobe"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
              QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
              QStringLiteral("csv=p=0"), path},
             &output))
        return {};
    QStringList streams;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() == 2)
            streams.append(QString::fromUtf8(fields[1] + ':' + fields[0]));
    }
    return streams;
}
