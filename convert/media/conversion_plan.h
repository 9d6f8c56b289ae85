#pragma once

#include "convert/media/mp4_file.h"

#include <QString>
#include <QStringList>
#include <optional>

// How one source is converted so that its AVI plays like it, decided from the source's MP4
// boxes before the encoder starts. A source whose boxes cannot be read is converted as any
// other, by the encoder alone.
struct ConversionPlan {
    // False only when the boxes were read and name no picture track: no AVI can be made.
    bool hasPicture = true;
    // The source begins as an MP4 file but its movie header is missing or cannot be read, as
    // in a download cut short: no AVI can be made.
    bool headerMissing = false;
    // The movie header is damaged after the picture track: whether the source has sound is not
    // known, so an AVI without sound is told as one that lost it.
    bool soundUnknown = false;
    // The sound is decoded first by the sound decoder, into a file given to the encoder in
    // place of the source's own sound: the encoder cannot read it, or it does not start with
    // the picture.
    bool decodeSound = false;
    // Seconds added to the sound's times when it is decoded, so that it lines up with the first
    // picture frame, which the encoder puts at the start of the AVI.
    double soundShift = 0;
    // Sound and picture start apart, or the picture holds frames from before its first shown
    // one: unless the sound is decoded and lined up, the AVI's sound is out of step with its
    // picture.
    bool startsApart = false;
    // The encoder reads the sound itself, but lines it up at the start by dropping a picture
    // frame (ALAC, FLAC, AC-3, E-AC-3); the tracks start together, so it is told to drop none.
    bool keepEveryFrame = false;
    // Seconds by which the sound the encoder reads itself must move to start where the source
    // plays it against the first picture frame: the encoder keeps the samples an AAC encoder
    // puts before the sound, which the source's edit list skips (negative: they are cut from
    // the AVI it writes), and drops the first AC-3 or E-AC-3 frame (positive: silence is put
    // before the sound). 0 when the sound starts where it must, or is decoded first.
    double encoderSoundShift = 0;
    // How many sound channels the AVI keeps, when more than the encoder's own two.
    int soundChannels = 0;
    // What an AVI cannot hold of the source, each a phrase told with the file: "plays turned
    // 90 degrees: an AVI keeps no rotation".
    QStringList notes;
    // The picture's frames stand unevenly apart, as phones record them: it is first copied into
    // an AVI of this constant rate ("25/1", the rate the camera ran at when it ran fastest), each
    // frame at its own time and an empty frame, which players show as a repeat, wherever they
    // stand further apart. The encoder then reads the picture from there. Empty for a picture
    // whose frames stand evenly, or when no copier (the sound decoder) was found.
    QString frameRate;
    // The picture's frames stand unevenly apart, whether or not they can be copied: unless they
    // are, the AVI's sound is out of step with its picture.
    bool unevenFrames = false;
    // The source has a sound track.
    bool hasSound = false;
    // A track's edit list cuts a part out between two of its edits. The encoder would play some
    // of that part, and the picture and its sound out of step: every track is read whole
    // instead, as if it had no edit list, each from the time its first edit shows it.
    bool wholeMedia = false;
    // The tag the encoder gives the picture stream in place of the one it would copy; empty to
    // keep that one.
    QString videoTag;
    // How many picture frames the source's sample table holds, and how many of them the file
    // itself lacks (cut short or damaged); 0 when not known. The AVI must hold every one it has.
    quint64 pictureFrames = 0;
    quint64 missingFrames = 0;
    // The source's sound is of a kind the encoder cannot read, so that without its decoding
    // the encoder goes on without it, and may stop before the picture's end.
    bool soundUnreadable = false;
    // About how many seconds of sound the AVI holds when the conversion keeps the whole sound;
    // 0 when the source has no sound or its length is not known.
    double soundSeconds = 0;
};

// The reason given for a source without a picture track.
QString NoPictureReason();
// Why no AVI can be made from a source so planned, or empty text.
QString PlanFailureReason(const ConversionPlan& plan);

// The plan for a source with the given tracks (nothing when its boxes could not be read).
// canDecodeSound says whether a sound decoder was found; it copies the picture too.
ConversionPlan PlanConversion(const std::optional<Mp4Movie>& movie, bool canDecodeSound);
// The plan for the source file at path.
ConversionPlan PlanFor(const QString& source, bool canDecodeSound);

// True when an AVI holding got seconds of sound holds much less than expected seconds: more
// than half a second and a tenth of it short. No whole conversion comes that short.
bool SoundCutShort(double expected, double got);
