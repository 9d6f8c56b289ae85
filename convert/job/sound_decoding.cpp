#include "convert/job/sound_decoding.h"

#include "convert/job/partial_output.h"

#include <QFileInfo>
#include <QStandardPaths>

QString DecoderFileName(const QString& path) {
    return QStringLiteral("file:") + path;
}

QStringList DecoderStartArguments(bool wholeMedia) {
    QStringList arguments = {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                             QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y")};
    if (wholeMedia)
        arguments << QStringLiteral("-ignore_editlist") << QStringLiteral("1");
    return arguments;
}

QString FindSoundDecoder(const QString& encoder) {
    // The Windows program ships ffmpeg.exe beside its encoder; a system that installs ffmpeg
    // puts it on the search path.
    const QString beside = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"),
                                                          {QFileInfo(encoder).absolutePath()});
    return beside.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ffmpeg")) : beside;
}

QStringList SoundDecoderArguments(const QString& source, const QString& sound, double shift,
                                  bool wholeMedia) {
    return DecoderStartArguments(wholeMedia) +
           QStringList{
               // Times as the source gives them, so that the shift alone sets where sound starts.
               QStringLiteral("-copyts"), QStringLiteral("-itsoffset"),
               QString::number(shift, 'f', 6), QStringLiteral("-i"), DecoderFileName(source),
               QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-af"),
               QStringLiteral("aresample=async=1:first_pts=0"), QStringLiteral("-c:a"),
               QStringLiteral("pcm_s16le"), QStringLiteral("-f"), QStringLiteral("wav"),
               // Written to a pipe, the header would otherwise go alone, ahead of the samples, and
               // the encoder, finding too little to make out the sound by, goes on without it.
               QStringLiteral("-flush_packets"), QStringLiteral("0"), DecoderFileName(sound)};
}

QString SoundFileIn(const QString& partialFolder) {
    return FileInPartialFolder(partialFolder, QStringLiteral("sound.wav"));
}

bool DecoderWrote(const RunOutcome& outcome, const QString& written) {
    return outcome.endedWell() && QFileInfo(written).size() > 0;
}
