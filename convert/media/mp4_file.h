#pragma once

#include "convert/media/byte_source.h"

#include <QByteArray>
#include <QList>
#include <optional>

// One track of an MP4 file, as its movie box describes it.
struct Mp4Track {
    // The media handler: "vide" for a picture, "soun" for sound, others for the rest.
    QByteArray handler;
    // The type of the first sample description, which names the codec: "avc1", "mp4a", "Opus".
    QByteArray sampleEntry;
    // Where the track's first sample in decode order is shown, in seconds of the movie's
    // timeline: the empty edits before it, less the media time at which its first edit begins,
    // plus its composition offset. 0 for a track without edits.
    double firstSampleTime = 0;
    // How long the track plays, in seconds: its edits' length when it has any, else its media's
    // length; 0 when neither is known (as in a fragmented file).
    double seconds = 0;
    // True when its edit list leaves part of its media out between two of its edits, or plays
    // a part again: a part cut out of the middle, which players skip.
    bool skipsMedia = false;
    // How long one sample lasts on average, in seconds; 0 when the sample table is empty.
    double sampleSeconds = 0;
    // For sound: how many channels its sample description names, from the codec's own
    // configuration where it has one (AAC, AC-3, E-AC-3, ALAC, FLAC, Opus); 0 when not known.
    int channels = 0;
    // For sound described as "mp4a": the object type its decoder configuration names, 0x40 for
    // AAC, 0x6b for MP3; 0 when not known.
    quint8 objectType = 0;
    // The degrees, clockwise and below 360, by which players turn the picture, from the track
    // header's matrix: 90 for a phone held upright.
    int rotation = 0;
    // True when its samples are shown in another order than they are stored, as pictures with
    // B-frames are: its composition offsets differ from one another.
    bool reordered = false;
    // The media's time units in a second; 0 when not known.
    quint32 timescale = 0;
    // How long each sample lasts, in decode order, as runs of samples of one length in media
    // time units: what tells a picture whose frames stand unevenly apart.
    struct SampleRun {
        quint32 count = 0;
        quint32 duration = 0;
    };
    QList<SampleRun> sampleRuns;
    // How many samples its sample table holds.
    quint64 samples = 0;
    // For a picture: how many of its samples the file does not hold, their bytes lying past its
    // end or outside its media data, as in a download cut short or a damaged movie header.
    quint64 samplesOutsideData = 0;
};

// The tracks of an MP4 file, in file order.
struct Mp4Movie {
    QList<Mp4Track> tracks;
    // The movie box's boxes broke off before its end, or a track's own could not be read:
    // tracks may be missing or lack their handler.
    bool damaged = false;

    // The first track with the given handler, if any.
    std::optional<Mp4Track> first(const char* handler) const;
};

// The movie box of an MP4 file read into its tracks. It may stand anywhere among the top-level
// boxes, after the media data too; 64-bit box sizes are understood. The box is read whole, but
// never more bytes than the file holds. Nothing when the file is cut, damaged or holds no
// movie box. A movie box whose boxes break off inside is read up to there, and told damaged.
std::optional<Mp4Movie> ReadMp4Movie(const ByteSource& file);

// True when the file begins as an MP4 file does but holds no whole movie box among its
// top-level boxes: a download cut short before its movie box, or a damaged file.
bool Mp4MovieMissing(const ByteSource& file);

// True when the MP4 file has a sound track: a track whose media handler is "soun". A file that
// cannot be read answers false.
bool Mp4HasSoundTrack(const ByteSource& file);
