#include "convert/media/conversion_plan.h"

#include "convert/media/byte_source.h"
#include "convert/media/track_kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace {
// A tag or name of the kinds' table as text; null text for none.
QString KindText(const char* text) {
    return text ? QString::fromLatin1(text) : QString();
}

// A sound shift smaller than this is none: a player cannot tell it.
constexpr double LeastSoundShift = 0.001;

// Tracks whose first samples are shown this close together start together: within one picture
// frame, and never closer than the 20 to 50 ms that sound encoders put before their first
// sample and that the encoder has always kept.
double StartTolerance(const Mp4Track& picture) {
    return std::max(picture.sampleSeconds, 0.05);
}

// What the AVI cannot hold of a source with these tracks, as notes told with the file.
QStringList Notes(const Mp4Movie& movie, const Mp4Track& picture) {
    QStringList notes;
    if (picture.rotation != 0)
        notes.append(QStringLiteral("plays turned %1 degrees: an AVI keeps no rotation")
                         .arg(picture.rotation));
    const auto sounds =
        std::count_if(movie.tracks.begin(), movie.tracks.end(),
                      [](const Mp4Track& track) { return track.handler == "soun"; });
    if (sounds > 1)
        notes.append(QStringLiteral("kept the first of %1 sound tracks").arg(sounds));
    const auto pictures =
        std::count_if(movie.tracks.begin(), movie.tracks.end(),
                      [](const Mp4Track& track) { return track.handler == "vide"; });
    if (pictures > 1)
        notes.append(QStringLiteral("kept the first of %1 video tracks").arg(pictures));
    const auto subtitles =
        std::count_if(movie.tracks.begin(), movie.tracks.end(), [](const Mp4Track& track) {
            return track.handler == "text" || track.handler == "sbtl" || track.handler == "subt";
        });
    if (subtitles > 0)
        notes.append(subtitles == 1
                         ? QStringLiteral("left out its subtitles")
                         : QStringLiteral("left out its %1 subtitle tracks").arg(subtitles));
    if (const char* name = KindOf(picture.sampleEntry).unplayableName)
        notes.append(QStringLiteral("some players cannot play %1 in an AVI").arg(KindText(name)));
    return notes;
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

QString PlanFailureReason(const ConversionPlan& plan) {
    if (plan.headerMissing)
        return QStringLiteral("it is cut short or damaged: its movie header is missing");
    if (!plan.hasPicture)
        return NoPictureReason();
    return {};
}

ConversionPlan PlanConversion(const std::optional<Mp4Movie>& movie, bool canDecodeSound) {
    ConversionPlan plan;
    if (!movie)
        return plan;
    const std::optional<Mp4Track> picture = movie->first("vide");
    const std::optional<Mp4Track> sound = movie->first("soun");
    if (!picture) {
        plan.hasPicture = false;
        // A header that breaks off before its picture track tells nothing of the source.
        plan.headerMissing = movie->damaged;
        return plan;
    }
    plan.soundUnknown = movie->damaged;
    plan.pictureFrames = picture->samples;
    plan.missingFrames = std::min(picture->samplesOutsideData, picture->samples);
    const TrackKind& pictureKind = KindOf(picture->sampleEntry);
    plan.videoTag = KindText(pictureKind.standardVideoTag);
    plan.notes = Notes(*movie, *picture);
    const QString frameRate = UnevenFrameRate(*picture);
    plan.unevenFrames = !frameRate.isEmpty();
    if (canDecodeSound && plan.unevenFrames) {
        plan.frameRate = frameRate;
        plan.videoTag = KindText(pictureKind.encoderOwnVideoTag);
        // The copy puts each frame at its time, but a player that times reordered frames by
        // their place in the AVI delays them more where they stand further apart.
        if (picture->reordered)
            plan.notes.append(QStringLiteral("some players may play its sound late where its "
                                             "frame rate drops: its pictures are stored out of "
                                             "order"));
    }
    plan.wholeMedia = picture->skipsMedia || (sound && sound->skipsMedia);
    if (plan.wholeMedia)
        plan.notes.append(
            QStringLiteral("plays the parts its edit list cuts out: an AVI keeps no edit list"));
    if (!sound)
        return plan;
    plan.hasSound = true;
    const TrackKind& soundKind = KindOf(sound->sampleEntry);
    plan.soundUnreadable = !soundKind.encoderReadsSound;
    // The encoder mixes more channels down to two unless told how many.
    if (sound->channels > 2)
        plan.soundChannels = sound->channels;
    const double gap = sound->firstSampleTime - picture->firstSampleTime;
    // A cut that does not begin on a key frame keeps the frames from the key frame on, before
    // the first shown one. The encoder copies them all, but reads the sound only from the
    // first shown frame on, and drops frames to catch up with it.
    // Read whole, the picture keeps them with their sound.
    const bool framesBeforeCut =
        !plan.wholeMedia && picture->firstSampleTime < -StartTolerance(*picture);
    plan.startsApart = std::abs(gap) > StartTolerance(*picture) || framesBeforeCut;
    // Sound from before the first picture frame is cut off to keep the two in step, so the
    // AVI may hold that much less.
    // Read whole, the sound keeps the parts its edits leave out.
    const double soundLength =
        plan.wholeMedia ? sound->sampleSeconds * double(sound->samples) : sound->seconds;
    plan.soundSeconds = std::max(0.0, soundLength + std::min(gap, 0.0));
    if (canDecodeSound && (plan.startsApart || !soundKind.encoderReadsSound)) {
        plan.decodeSound = true;
        // Read whole, the sound's own times start where its first edit shows its media.
        plan.soundShift = plan.wholeMedia ? sound->firstSampleTime - picture->firstSampleTime
                                          : -picture->firstSampleTime;
    }
    plan.keepEveryFrame = !plan.startsApart && soundKind.dropsFirstPictureFrame;
    if (!plan.startsApart && soundKind.encoderReadsSound) {
        // The encoder puts the first sample it keeps at the AVI's start, with the first picture
        // frame; the source plays it that much later than its first picture frame.
        const double dropped = soundKind.dropsFirstSoundFrame ? sound->sampleSeconds : 0;
        const double shift = sound->firstSampleTime + dropped - picture->firstSampleTime;
        if (std::abs(shift) >= LeastSoundShift && soundKind.startsAtFirstSample(sound->objectType))
            plan.encoderSoundShift = shift;
    }
    return plan;
}

ConversionPlan PlanFor(const QString& source, bool canDecodeSound) {
    std::optional<Mp4Movie> movie;
    bool missing = false;
    CheckFileBytes(source, [&](const ByteSource& file) {
        movie = ReadMp4Movie(file);
        missing = !movie && Mp4MovieMissing(file);
        return true;
    });
    ConversionPlan plan = PlanConversion(movie, canDecodeSound);
    plan.headerMissing = plan.headerMissing || missing;
    return plan;
}

bool SoundCutShort(double expected, double got) {
    return expected > 0 && got < expected - std::max(0.5, expected * 0.1);
}
