#include "convert/job/encoder_arguments.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QString EncoderPath(const QString& programFolder, PathStyle style) {
    return ProgramInFolder(programFolder, QStringLiteral("mencoder"), style);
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

QStringList EncoderArguments(const QString& source, const QString& output,
                             const QStringList& options) {
    return QStringList{QStringLiteral("-oac"), QStringLiteral("pcm"), QStringLiteral("-ovc"),
                       QStringLiteral("copy")}
           << options << AsFileOperand(source) << QStringLiteral("-o") << AsFileOperand(output);
}

QStringList PlannedEncoderArguments(const QString& source, const QString& output,
                                    const ConversionPlan& plan, const QString& soundFile,
                                    const QString& framesFile) {
    QStringList options;
    if (!soundFile.isEmpty() || plan.keepEveryFrame)
        // The sound is already lined up with the picture: the encoder must neither drop nor
        // repeat frames to move one against the other.
        options << QStringLiteral("-mc") << QStringLiteral("0") << QStringLiteral("-noskip");
    if (!soundFile.isEmpty())
        // An encoder that cannot make out the decoded sound would take the source's own
        // instead, unshifted; asked for a sound track no source has, it writes none, which the
        // job finds and answers by converting the file as the encoder alone does.
        options << QStringLiteral("-aid") << QStringLiteral("8190") << QStringLiteral("-audiofile")
                << AsFileOperand(soundFile);
    else if (!framesFile.isEmpty() && plan.hasSound)
        // The copied picture holds no sound: it comes from the source as the encoder reads it.
        options << QStringLiteral("-audiofile") << AsFileOperand(source);
    if (plan.soundChannels > 0)
        options << QStringLiteral("-channels") << QString::number(plan.soundChannels);
    if (soundFile.isEmpty() && plan.encoderSoundShift > 0) {
        // The encoder's delay filter takes milliseconds for each channel and keeps the whole
        // samples they hold: a few microseconds more keep the last one.
        const double milliseconds = plan.encoderSoundShift * 1000 + 0.005;
        const QStringList channels(std::max(plan.soundChannels, 2),
                                   QString::number(milliseconds, 'f', 3));
        options << QStringLiteral("-af") << QStringLiteral("delay=") + channels.join(u':');
    }
    if (!plan.videoTag.isEmpty())
        options << QStringLiteral("-ffourcc") << plan.videoTag;
    if (plan.wholeMedia)
        // The source's reader, whether it reads the picture or only the sound, leaves the edit
        // lists aside.
        options << QStringLiteral("-lavfdopts") << QStringLiteral("o=ignore_editlist=1");
    return EncoderArguments(framesFile.isEmpty() ? source : framesFile, output, options);
}
