#pragma once

#include <QByteArray>
#include <optional>

// What the configuration box of a sound's sample description tells of it.
struct SoundConfiguration {
    // How many channels it names; 0 when it names none.
    int channels = 0;
    // The object type an "esds" box's decoder configuration names, when it names one.
    std::optional<quint8> objectType = std::nullopt;
};

// One kind of track, known by the type of its sample description, and what the encoder and
// players make of it. A kind the table does not know has every column's default: sound the
// encoder cannot read, a picture whose tag is copied as it is.
struct TrackKind {
    // The type of the sample description: "mp4a", "avc1".
    const char* sampleEntry = "";
    // Sound the encoder reads itself; any other is decoded first when it can be.
    bool encoderReadsSound = false;
    // Sound the encoder reads but lines up with the picture by dropping the picture's first
    // frame when both start together.
    bool dropsFirstPictureFrame = false;
    // Sound whose first frame the encoder drops, however it lines the sound up with the picture.
    bool dropsFirstSoundFrame = false;
    // Sound the encoder reads: whether, of the object type its description names, the encoder
    // starts it at its first stored sample, so that it must be moved to where the source plays
    // it.
    bool (*startsAtFirstSample)(quint8 objectType) = [](quint8) { return true; };
    // The standard AVI tag of a picture whose tag in an MP4 is one no AVI reader takes for it;
    // null to keep the one the encoder copies.
    const char* standardVideoTag = nullptr;
    // The tag a picture read from the MP4 itself ends up with, which the encoder does not give
    // when it copies one from an AVI; null to keep the copied one.
    const char* encoderOwnVideoTag = nullptr;
    // The name told of a picture that some players cannot play in an AVI; null when all can.
    const char* unplayableName = nullptr;
    // Sound: the box of its description whose data names its channels, and how that data is
    // read; null for a kind whose description's own count is taken.
    const char* configurationBox = nullptr;
    SoundConfiguration (*readConfiguration)(const QByteArray& data) = nullptr;
};

// The kind of a track whose sample description has this type.
const TrackKind& KindOf(const QByteArray& sampleEntry);

// What a box of a sound's sample description tells, read as the configuration box of the kind
// it belongs to; nothing for a box that is no kind's.
SoundConfiguration ReadSoundConfiguration(const QByteArray& boxType, const QByteArray& data);
