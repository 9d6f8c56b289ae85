#include "convert/media/track_kinds.h"

#include "convert/media/byte_source.h"

namespace {
// True for the object types of AAC in an "mp4a" description: MPEG-4 audio, or the AAC profiles
// of MPEG-2.
bool IsAacObjectType(quint8 objectType) {
    return objectType == 0x40 || (objectType >= 0x66 && objectType <= 0x68);
}

// The size field of an MPEG-4 descriptor at at, whose bytes carry 7 bits each; -1 when it is
// cut off.
qsizetype DescriptorSize(const QByteArray& bytes, qsizetype& at) {
    qsizetype size = 0;
    for (int i = 0; i < 4 && at < bytes.size(); ++i) {
        const quint8 byte = ByteAt(bytes, at++);
        size = (size << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return size;
    }
    return -1;
}

// Where the object type of the decoder configuration in an "esds" box's data after its version
// and flags stands; -1 when it holds none.
qsizetype DecoderConfigAt(const QByteArray& data) {
    // The stream descriptor, then its decoder configuration, then the codec's own bytes.
    qsizetype at = 0;
    if (ByteAt(data, at++) != 0x03 || DescriptorSize(data, at) < 0)
        return -1;
    const quint8 flags = ByteAt(data, at + 2);
    at += 3;
    if (flags & 0x80)
        at += 2;
    if (flags & 0x40)
        at += 1 + ByteAt(data, at);
    if (flags & 0x20)
        at += 2;
    if (ByteAt(data, at++) != 0x04 || DescriptorSize(data, at) < 0 || at >= data.size())
        return -1;
    return at;
}

// The channels named by an AAC decoder configuration in an "esds" box's data after its version
// and flags; 0 when it names none (MP3, or a layout given elsewhere).
int EsdsChannels(const QByteArray& data) {
    qsizetype at = DecoderConfigAt(data);
    if (at < 0)
        return 0;
    if (!IsAacObjectType(ByteAt(data, at)))
        return 0;
    at += 13;
    if (ByteAt(data, at++) != 0x05 || DescriptorSize(data, at) < 2 || at + 2 > data.size())
        return 0;
    // Audio object type (5 bits, or 11 when escaped), sampling frequency index (4 bits, or
    // 28 when escaped), then the channel configuration (4 bits).
    const quint64 bits =
        (quint64(ByteAt(data, at)) << 56) | (quint64(ByteAt(data, at + 1)) << 48) |
        (quint64(ByteAt(data, at + 2)) << 40) | (quint64(ByteAt(data, at + 3)) << 32) |
        (quint64(ByteAt(data, at + 4)) << 24) | (quint64(ByteAt(data, at + 5)) << 16);
    int used = (bits >> 59) == 31 ? 11 : 5;
    used += ((bits << used) >> 60) == 15 ? 28 : 4;
    const int configuration = int((bits << used) >> 60);
    static constexpr int Channels[16] = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 7, 8, 0, 8, 0};
    return Channels[configuration];
}

// Channels of the main programme of AC-3 by its coding mode, before the low-frequency channel.
int Ac3Channels(int codingMode, bool lowFrequency) {
    static constexpr int Channels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
    return Channels[codingMode & 7] + (lowFrequency ? 1 : 0);
}

// An "esds" box: the object type of its decoder configuration, and the channels it names.
SoundConfiguration EsdsConfiguration(const QByteArray& data) {
    SoundConfiguration read;
    if (data.size() <= 4)
        return read;
    const QByteArray descriptors = data.mid(4);
    if (const qsizetype objectType = DecoderConfigAt(descriptors); objectType >= 0)
        read.objectType = ByteAt(descriptors, objectType);
    read.channels = EsdsChannels(descriptors);
    return read;
}

// A "dac3" box: the coding mode and low-frequency channel of AC-3.
SoundConfiguration Dac3Configuration(const QByteArray& data) {
    if (data.size() < 2)
        return {};
    return {.channels = Ac3Channels(ByteAt(data, 1) >> 3, (ByteAt(data, 1) >> 2) & 1)};
}

// A "dec3" box: those of E-AC-3's first independent stream; dependent ones are left to the
// description's count.
SoundConfiguration Dec3Configuration(const QByteArray& data) {
    if (data.size() < 4)
        return {};
    return {.channels = Ac3Channels(ByteAt(data, 3) >> 1, ByteAt(data, 3) & 1)};
}

// An "alac" box: the channel count of ALAC's own configuration.
SoundConfiguration AlacConfiguration(const QByteArray& data) {
    return {.channels = data.size() >= 14 ? ByteAt(data, 13) : 0};
}

// A "dfLa" box: FLAC's stream information, which stores its channels less one.
SoundConfiguration DflaConfiguration(const QByteArray& data) {
    return {.channels = data.size() >= 21 ? ((ByteAt(data, 20) >> 1) & 7) + 1 : 0};
}

// A "dOps" box: Opus's output channel count.
SoundConfiguration DopsConfiguration(const QByteArray& data) {
    return {.channels = data.size() >= 2 ? ByteAt(data, 1) : 0};
}

// Any other kind of sound is decoded first when it can be, and any other picture keeps the tag
// the encoder copies.
const TrackKind Kinds[] = {
    // AAC and MP3. Of these only AAC starts at its first stored sample: the encoder's MP3
    // decoder already leaves out what the MP3 encoder put first.
    {.sampleEntry = "mp4a",
     .encoderReadsSound = true,
     .startsAtFirstSample = IsAacObjectType,
     .configurationBox = "esds",
     .readConfiguration = EsdsConfiguration},
    // AC-3 and E-AC-3.
    {.sampleEntry = "ac-3",
     .encoderReadsSound = true,
     .dropsFirstPictureFrame = true,
     .dropsFirstSoundFrame = true,
     .configurationBox = "dac3",
     .readConfiguration = Dac3Configuration},
    {.sampleEntry = "ec-3",
     .encoderReadsSound = true,
     .dropsFirstPictureFrame = true,
     .dropsFirstSoundFrame = true,
     .configurationBox = "dec3",
     .readConfiguration = Dec3Configuration},
    // ALAC and FLAC.
    {.sampleEntry = "alac",
     .encoderReadsSound = true,
     .dropsFirstPictureFrame = true,
     .configurationBox = "alac",
     .readConfiguration = AlacConfiguration},
    {.sampleEntry = "fLaC",
     .encoderReadsSound = true,
     .dropsFirstPictureFrame = true,
     .configurationBox = "dfLa",
     .readConfiguration = DflaConfiguration},
    // Opus, which the encoder cannot read.
    {.sampleEntry = "Opus", .configurationBox = "dOps", .readConfiguration = DopsConfiguration},
    // H.264.
    {.sampleEntry = "avc1", .encoderOwnVideoTag = "H264"},
    {.sampleEntry = "avc3", .encoderOwnVideoTag = "H264"},
    // HEVC. The encoder copies "HEVC", which GStreamer does not read; "H265" would have ffmpeg
    // look for start codes that the copied stream, sized as in the MP4, does not have.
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

SoundConfiguration ReadSoundConfiguration(const QByteArray& boxType, const QByteArray& data) {
    for (const TrackKind& kind : Kinds)
        if (kind.configurationBox && boxType == kind.configurationBox)
            return kind.readConfiguration(data);
    return {};
}
