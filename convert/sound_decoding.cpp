/*
 * Runs the sound decoder into a new .wav partial file beside the output and keeps that file only
 * when the decoder ended well; otherwise the file goes and the plan stops decoding sound.
 */
#include "convert/sound_decoding.h"

#include <QFile>

QString DecodeSound(const QString& source, const QString& output, const QString& decoder,
                    ConversionPlan& plan, const RunToEnd& run) {
    const PartialOutput sound = CreateSoundFile(output);
    if (!sound.path.isEmpty()) {
        if (SoundDecodedWell(
                run(decoder, SoundDecoderArguments(source, sound.path, plan.soundShift)),
                sound.path))
            return sound.path;
        QFile::remove(sound.path);
    }
    // Also reached when no file could be made, so the encoder expects no sound.
    plan.decodeSound = false;
    return {};
}

PartialOutput CreateSoundFile(const QString& output) {
    return CreatePartialOutput(output, QStringLiteral(".wav"));
}

bool SoundDecodedWell(const RunOutcome& outcome, const QString& sound) {
    return outcome.kind == RunOutcome::Kind::Exited && outcome.detail == 0 &&
           QFile(sound).size() > 0;
}

void RemoveSoundFile(const QString& sound) {
    if (!sound.isEmpty())
        QFile::remove(sound);
}
