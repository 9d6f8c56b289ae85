#include "convert/media/track_kinds.h"

#include "convert/media/mp4_file.h"

namespace {
// Any other kind of sound is decoded first when it can be, and any other picture keeps the tag
// the encoder copies.
const TrackKind Kinds[] = {
    // AAC and MP3. Of these only AAC starts at its first stored sample: the encoder's MP3
    // decoder already leaves out what the MP3 encoder put first.
    {.sampleEntry = "mp4a", .encoderReadsSound = true, .startsAtFirstSample = IsAacObjectType},
    // AC-3 and E-AC-3.
    {.sampleEntry = "ac-3",
     .encoderReadsSound = true,
     .dropsFirstPictureFrame = true,
     .dropsFirstSoundFrame = true},
    {.sampleEntry = "ec-3",
     .encoderReadsSound = true,
     .dropsFirstPictureFrame = true,
     .dropsFirstSoundFrame = true},
    // ALAC and FLAC.
    {.sampleEntry = "alac", .encoderReadsSound = true, .dropsFirstPictureFrame = true},
    {.sampleEntry = "fLaC", .encoderReadsSound = true, .dropsFirstPictureFrame = true},
    // H.264.
    {.sampleEntry = "avc1", .encoderOwnVideoTag = "H264"},
    {.sampleEntry = "avc3", .encoderOwnVideoTag = "H264"},
    // HEVC. The encoder copies "HEVC", which GStreamer does not read; "H265" would have ffmpeg look
    // for start codes that the copied stream, sized as in the MP4, does not have.
    {.sampleEntry = "hvc1", .standardVideoTag = "hvc1", .encoderOwnVideoTag = "hvc1"},
    {.sampleEntry = "hev1", .standardVideoTag = "hvc1", .encoderOwnVideoTag = "hvc1"},
    // H.263, whose 3GPP tag reads as another codec.
    {.sampleEntry = "s263", .standardVideoTag = "H263", .encoderOwnVideoTag = "H263"},
    {.sampleEntry = "h263", .standardVideoTag = "H263", .encoderOwnVideoTag = "H263"},
    // MPEG-4 video.
    {.sampleEntry = "mp4v", .encoderOwnVideoTag = "MP4V"},
    // VP9 and AV1: no tag for these kinds in an AVI is one that every player reads.
    {.sampleEntry = "vp09", .unplayableName = "VP9"},
    {.sampleEntry = "av01", .unplayableName = "AV1"},
};
} // namespace

const TrackKind& KindOf(const QByteArray& sampleEntry) {
    static const TrackKind unknown;
    for (const TrackKind& kind : Kinds)
        if (sampleEntry == kind.sampleEntry)
            return kind;
    return unknown;
}
