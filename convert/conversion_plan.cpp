#include "convert/conversion_plan.h"

#include "convert/byte_source.h"
#include "convert/conversion_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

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

// The tag the encoder gives a picture it reads from the MP4 itself, which it does not give when
// it copies one from an AVI; empty to keep the copied one.
QString EncoderOwnVideoTag(const QByteArray& sampleEntry) {
    if (sampleEntry == "avc1" || sampleEntry == "avc3")
        return QStringLiteral("H264");
    if (sampleEntry == "hvc1" || sampleEntry == "hev1")
        return QStringLiteral("HEVC");
    if (sampleEntry == "mp4v")
        return QStringLiteral("MP4V");
    return StandardVideoTag(sampleEntry);
}

// The frame length of the rate the camera ran at when it ran fastest: of the lengths within a
// tenth of the shortest, the one most frames have, so that a frame a little early does not
// set the rate. A longer one would put two frames in one of the AVI's.
quint32 FastestUsualLength(const QList<Mp4Track::SampleRun>& runs) {
    std::map<quint32, quint64> frames;
    for (const Mp4Track::SampleRun& run : runs)
        if (run.count > 0 && run.duration > 0)
            frames[run.duration] += run.count;
    if (frames.empty())
        return 0;
    const quint64 shortest = frames.begin()->first;
    const auto near = frames.upper_bound(
        quint32(std::min<quint64>(shortest * 11 / 10, std::numeric_limits<quint32>::max())));
    return std::max_element(frames.begin(), near,
                            [](auto a, auto b) { return a.second < b.second; })
        ->first;
}

// True when, shown one after another at one frame each length, some frame would stand more than
// half a frame from its own time.
bool UnevenFrames(const QList<Mp4Track::SampleRun>& runs, double length) {
    double time = 0;
    double frame = 0;
    for (const Mp4Track::SampleRun& run : runs) {
        // Within a run a frame moves steadily against the constant rate: its ends go furthest.
        for (const double at : {0.0, std::max(0.0, double(run.count) - 1)})
            if (std::abs(time + at * run.duration - (frame + at) * length) > length / 2)
                return true;
        time += double(run.count) * run.duration;
        frame += run.count;
    }
    return false;
}

// The rate of a picture whose frames stand unevenly apart, as "25/1"; empty text for a picture
// whose frames stand evenly.
QString UnevenFrameRate(const Mp4Track& picture) {
    QList<Mp4Track::SampleRun> runs = picture.sampleRuns;
    // The last frame's length puts no frame at its time.
    if (!runs.isEmpty() && --runs.back().count == 0)
        runs.removeLast();
    const quint32 length = FastestUsualLength(runs);
    if (picture.timescale == 0 || length == 0 || !UnevenFrames(runs, length))
        return {};
    const quint32 common = std::gcd(picture.timescale, length);
    return QStringLiteral("%1/%2").arg(picture.timescale / common).arg(length / common);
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
    const QString frameRate = UnevenFrameRate(*picture);
    plan.unevenFrames = !frameRate.isEmpty();
    if (canDecodeSound && plan.unevenFrames) {
        plan.frameRate = frameRate;
        plan.videoTag = EncoderOwnVideoTag(picture->sampleEntry);
    }
    if (!sound)
        return plan;
    plan.hasSound = true;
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
                                    const ConversionPlan& plan, const QString& soundFile,
                                    const QString& framesFile) {
    QStringList options;
    if (!soundFile.isEmpty())
        // The decoded sound is already lined up with the picture: the encoder must neither
        // drop nor repeat frames to move one against the other.
        options << QStringLiteral("-mc") << QStringLiteral("0") << QStringLiteral("-noskip")
                << QStringLiteral("-audiofile") << AsFileOperand(soundFile);
    else if (!framesFile.isEmpty() && plan.hasSound)
        // The copied picture holds no sound: it comes from the source as the encoder reads it.
        options << QStringLiteral("-audiofile") << AsFileOperand(source);
    if (!plan.videoTag.isEmpty())
        options << QStringLiteral("-ffourcc") << plan.videoTag;
    return EncoderArguments(framesFile.isEmpty() ? source : framesFile, output, options);
}

bool SoundCutShort(double expected, double got) {
    return expected > 0 && got < expected - std::max(0.5, expected * 0.1);
}
