#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Small real media files for tests, made with ffmpeg and examined with ffprobe.

// Writes a one-second MP4 (H.264 video, AAC audio, tiny frame) to path. The first one is
// encoded; later ones are copies of it. False when ffmpeg failed.
bool MakeMp4(const QString& path);

// Writes a one-second clip of test patterns with ffmpeg: a tiny picture and, when withSound,
// a tone, encoded with the given ffmpeg output options (codecs, container flags). False when
// ffmpeg failed.
bool MakeClip(const QString& path, const QStringList& options, bool withSound = true);

// Converts source into output with the real encoder, as the program runs it. False when it
// did not end well.
bool EncodeWithRealEncoder(const QString& source, const QString& output);

// The streams of a media file as "type:codec" in file order, e.g. "video:h264"; empty when
// ffprobe cannot read the file.
QStringList ProbeStreams(const QString& path);

// Runs ffmpeg quietly with the given arguments; false when it did not end well.
bool RunFfmpeg(const QStringList& arguments);

// What ffmpeg says while decoding every stream of a media file, at its "error" level; empty for
// a file that decodes cleanly.
QByteArray DecodeErrors(const QString& path);

// How many pictures of a media file's first video stream: its packets, as stored (each of
// which the encoder copies), or its frames, as decoded. -1 when ffprobe cannot tell.
int VideoPackets(const QString& path);
int VideoFrames(const QString& path);

// The tag of a media file's first video stream, as "H264"; empty when there is none.
QString VideoTag(const QString& path);

// The time of a media file's first video packet, in seconds of the file's own timeline.
double FirstVideoTime(const QString& path);

// Where the first silence of a file's first sound stream ends, in seconds: the start of a tone
// after silence. Nothing when the sound holds no such silence.
std::optional<double> ToneStart(const QString& path);

// The picture of a media file's first video stream as its header tells it: frames (empty ones,
// which repeat the one before, included), frames a second, and seconds.
struct PictureLength {
    int frames = -1;
    double rate = 0;
    double seconds = 0;
};
PictureLength PictureLengthOf(const QString& path);

// The times at which a dark picture turns bright, in seconds of the decoded picture: a white
// flash after black.
QList<double> FlashTimes(const QString& path);

// The times at which a silence of a file's first sound stream ends, in seconds: each tone
// burst's start.
QList<double> ToneStarts(const QString& path);

// Writes to copy the MP4 at source, whose movie box must end the file as ffmpeg writes it, with
// each track's single edit replaced by two that leave out its media from `from` to `to` seconds:
// a part cut out of the middle, as editors cut it without rewriting the media. False when the
// file is not of that shape.
bool CutOutOfTheMiddle(const QString& source, const QString& copy, double from, double to);
