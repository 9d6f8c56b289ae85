#pragma once

#include "convert/media/byte_source.h"
#include "platform/system/file_operations.h"

#include <QList>
#include <optional>

// Checks over the bytes of an AVI file. Neither asks for more bytes than the file holds,
// whatever its size fields say.

// True when the file is one "RIFF" chunk of form "AVI ", followed by any number of "RIFF"
// chunks of form "AVIX" (an OpenDML file over a gigabyte), which together account for every
// byte of it, and the chunks of each RIFF fill it exactly: the first RIFF starts with the
// header list ("hdrl"), whose chunks and stream lists fill it in turn, and every RIFF holds a
// movie list ("movi"), whose chunks, and those of the lists in it ("rec "), fill it exactly
// too. The encoder counts its header list without the pad bytes of the chunks in it, which is
// allowed. A legacy index ("idx1") must point every entry inside the movie list before it. A
// file cut short (as when the disk fills up while the encoder writes, even within its first
// kilobytes, where the encoder leaves a RIFF size that fits the cut length), one whose sizes
// fit but whose frames do not (as when the disk fills up and space comes free again before
// the encoder ends), or holding anything else is not whole. Only chunk headers and the index
// are read, a header per frame, never a frame's data.
bool IsWholeAvi(const ByteSource& file);

// The chunks of the first movie list found whole while the file was still being written: from
// its first chunk up to to, the end of the last whole one. The encoder never changes a chunk
// once it has written it, so these need no second walk once it ends.
struct MovieWalked {
    qint64 from = 0;
    qint64 to = 0;
    // The picture frames among those chunks: video chunks that hold data.
    qint64 pictureFrames = 0;
};

// Walks on from walked through the chunks of the first movie list of a file still being
// written, up to the last one written whole; starts again from the movie list's first chunk
// when walked is of another movie list. Never walks past the movie list into an index or the
// next RIFF.
void WalkWrittenMovie(const ByteSource& file, MovieWalked& walked);

// IsWholeAvi of a file whose first movie list was walked while it was written, walking only
// the chunks after walked; a walk that does not fit the whole file is not used.
bool IsWholeWrittenAvi(const ByteSource& file, const MovieWalked& walked);

// For a whole AVI, how many picture frames its movie lists hold: video chunks ("00dc", "00db")
// that hold data. An empty one is a frame repeated, not one of the source's. Nothing when the
// file is not whole. Walks as IsWholeWrittenAvi does.
std::optional<qint64> WholeAviPictureFrames(const ByteSource& file, const MovieWalked& walked);

// True when the AVI's header list declares an audio stream (a stream header of type "auds").
bool AviHasSoundStream(const ByteSource& file);

// How long the first audio stream the header list declares lasts, in seconds, by its stream
// header; 0 when that header gives no rate, nothing when there is no audio stream.
std::optional<double> AviSoundSeconds(const ByteSource& file);

// The changes, made in place, that cut the first seconds of sound from a whole AVI the encoder
// wrote: each of the first sound chunks gives its leading bytes to a "JUNK" chunk, followed by
// the chunk's header for what is left of it (an empty chunk when it is cut whole), and the
// legacy index, the OpenDML index and the stream's length follow. The file keeps its size and
// every other byte, and stays whole. Nothing when the first sound stream holds no PCM samples,
// or its chunks or indexes are not laid out as the encoder lays them.
std::optional<QList<BytesAt>> SoundStartCut(const ByteSource& file, double seconds);
