#include "convert/conversion_plan.h"

#include "convert/byte_source.h"
#include "convert/conversion_batch.h"

#include <algorithm>
#include <cmath>

namespace {
// Sound the encoder reads itself, by the type of its sample description: AAC and MP3 (both
// "mp4a"), AC-3, E-AC-3, ALAC and FLAC. Any other kind is decoded first when it can be.
bool EncoderReadsSound(const QByteArray& sampleEntry) {
    for (const char* kind : {"mp4a", "ac-3", "ec-3", "alac", "fLaC"})
        if (sampleEntry == kind)
            return true;
    return false;
}

// Tracks whose first samples are shown this close together start together: within one picture
// frame, and never closer than the 20 to 50 ms that sound encoders put before their first
// sample and that the encoder has always kept.
double StartTolerance(const Mp4Track& picture) {
    return std::max(picture.sampleSeconds, 0.05);
}

// The standard tag of a kind of picture whose tag in an MP4 is one no AVI reader takes for it:
// the 3GPP tag of H.263 reads as another codec.
QString StandardVideoTag(const QByteArray& sampleEntry) {
    if (sampleEntry == "s263" || sampleEntry == "h263")
        return QStringLiteral("H263");
    return {};
}

} // namespace

QString NoPictureReason() {
    return QStringLiteral("it has no video track: an AVI needs a picture");
}

ConversionPlan PlanConversion(const std::optional<Mp4Movie>& movie, bool canDecodeSound) {
    ConversionPlan plan;
    if (!movie)
        return plan;
    const std::optional<Mp4Track> picture = movie->first("vide");
    const std::optional<Mp4Track> sound = movie->first("soun");
    if (!picture) {
        plan.hasPicture = false;
        return plan;
    }
    plan.videoTag = StandardVideoTag(picture->sampleEntry);
    if (!sound)
        return plan;
    const double gap = sound->firstSampleTime - picture->firstSampleTime;
    // A cut that does not begin on a key frame keeps the frames from the key frame on, before
    // the first shown one. The encoder copies them all, but reads the sound only from the
    // first shown frame on, and drops frames to catch up with it.
    const bool framesBeforeCut = picture->firstSampleTime < -StartTolerance(*picture);
    plan.startsApart = std::abs(gap) > StartTolerance(*picture) || framesBeforeCut;
    // Sound from before the first picture frame is cut off to keep the two in step, so the
    // AVI may hold that much less.
    plan.soundSeconds = std::max(0.0, sound->seconds + std::min(gap, 0.0));
    if (canDecodeSound && (plan.startsApart || !EncoderReadsSound(sound->sampleEntry))) {
        plan.decodeSound = true;
        plan.soundShift = -picture->firstSampleTime;
    }
    return plan;
}

ConversionPlan PlanFor(const QString& source, bool canDecodeSound) {
    std::optional<Mp4Movie> movie;
    CheckFileBytes(source, [&movie](const ByteSource& file) {
        movie = ReadMp4Movie(file);
        return true;
    });
    return PlanConversion(movie, canDecodeSound);
}

QStringList PlannedEncoderArguments(const QString& source, const QString& output,
                                    const ConversionPlan& plan, const QString& soundFile) {
    QStringList options;
    if (!soundFile.isEmpty())
        // The decoded sound is already lined up with the picture: the encoder must neither
        // drop nor repeat frames to move one against the other.
        options << QStringLiteral("-mc") << QStringLiteral("0") << QStringLiteral("-noskip")
                << QStringLiteral("-audiofile") << AsFileOperand(soundFile);
    if (!plan.videoTag.isEmpty())
        options << QStringLiteral("-ffourcc") << plan.videoTag;
    return EncoderArguments(source, output, options);
}

bool SoundCutShort(double expected, double got) {
    return expected > 0 && got < expected - std::max(0.5, expected * 0.1);
}
