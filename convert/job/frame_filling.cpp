#include "convert/job/frame_filling.h"

#include "convert/job/partial_output.h"
#include "convert/job/sound_decoding.h"

QStringList FrameCopyArguments(const QString& source, const QString& frames, const QString& rate,
                               bool wholeMedia) {
    return DecoderStartArguments(wholeMedia) +
           QStringList{QStringLiteral("-i"), DecoderFileName(source), QStringLiteral("-map"),
                       QStringLiteral("0:v:0"), QStringLiteral("-c:v"), QStringLiteral("copy"),
                       // The AVI writer puts each frame at its time in frames of this rate, and an
                       // empty one in every frame between.
                       QStringLiteral("-r"), rate,
                       // The AVI starts with the first frame, however late or early the source
                       // shows it, as the encoder starts it when it reads the source itself: the
                       // sound is lined up with that.
                       QStringLiteral("-avoid_negative_ts"), QStringLiteral("make_zero"),
                       QStringLiteral("-f"), QStringLiteral("avi"), DecoderFileName(frames)};
}

QString FramesFileIn(const QString& partialFolder) {
    // Not ending in ".avi", the name can never be the output's, which the encoder writes in the
    // same folder.
    return FileInPartialFolder(partialFolder, QStringLiteral("frames.copy"));
}
