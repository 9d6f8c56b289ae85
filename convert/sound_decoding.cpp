#include "convert/sound_decoding.h"

#include "convert/partial_output.h"

#include <QFile>

QString DecodeSound(const QString& source, const QString& output, const QString& decoder,
                    ConversionPlan& plan, const RunToEnd& run) {
    const PartialOutput sound = CreatePartialOutput(output, QStringLiteral(".wav"));
    if (!sound.path.isEmpty()) {
        const RunOutcome outcome =
            run(decoder, SoundDecoderArguments(source, sound.path, plan.soundShift));
        if (outcome.kind == RunOutcome::Kind::Exited && outcome.detail == 0 &&
            QFile(sound.path).size() > 0)
            return sound.path;
        QFile::remove(sound.path);
    }
    plan.decodeSound = false;
    return {};
}

void RemoveSoundFile(const QString& sound) {
    if (!sound.isEmpty())
        QFile::remove(sound);
}
