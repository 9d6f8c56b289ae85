#pragma once

#include "convert/job/run_outcome.h"

#include <QString>
#include <QStringList>

// Everything that knows the sound decoder (ffmpeg), which turns sound the encoder cannot read or
// line up into a WAV file that it can.

// A file name as the sound decoder reads or writes it: "file:" keeps any name from being read as
// the address of another kind of input or output.
QString DecoderFileName(const QString& path);
// The decoder's arguments before its input: quiet, never asking, writing over what stands at
// its output; with wholeMedia, the input's edit lists are left aside.
QStringList DecoderStartArguments(bool wholeMedia);

// The sound decoder in the folder of the encoder at encoder, or else the one found on the search
// path, or empty text.
QString FindSoundDecoder(const QString& encoder);

// The sound decoder's arguments: the source's first sound track, shifted by shift seconds and
// padded with silence or cut so that it starts at time 0, as a 16-bit PCM WAV file at sound.
// With wholeMedia, all of its media is decoded, its edit list left aside, and the shift applies
// to the media's own times.
QStringList SoundDecoderArguments(const QString& source, const QString& sound, double shift,
                                  bool wholeMedia = false);

// Where the sound is decoded to, in the job's partial folder.
QString SoundFileIn(const QString& partialFolder);

// True when the decoder (ffmpeg, whether it decodes the sound or copies the picture) ended well
// and wrote into the file at written.
bool DecoderWrote(const RunOutcome& outcome, const QString& written);
