#pragma once

#include <QString>
#include <QStringList>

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
