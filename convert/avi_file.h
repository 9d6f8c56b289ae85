#pragma once

#include "convert/byte_source.h"

#include <optional>

// Checks over the bytes of an AVI file. Neither asks for more bytes than the file holds,
// whatever its size fields say.

// True when the file is one "RIFF" chunk of form "AVI ", followed by any number of "RIFF"
// chunks of form "AVIX" (an OpenDML file over a gigabyte), which together account for every
// byte of it, and the chunks of each RIFF fill it exactly: the first RIFF starts with the
// header list ("hdrl"), whose chunks and stream lists fill it in turn, and every RIFF holds a
// movie list ("movi"). The encoder counts its header list without the pad bytes of the chunks
// in it, which is allowed. The movie list's own chunks are not walked, so a check reads a few
// dozen chunk headers however big the file. A file cut short (as when the disk fills up while
// the encoder writes, even within its first kilobytes, where the encoder leaves a RIFF size
// that fits the cut length) or holding anything else is not whole.
bool IsWholeAvi(const ByteSource& file);

// True when the AVI's header list declares an audio stream (a stream header of type "auds").
bool AviHasSoundStream(const ByteSource& file);

// How long the first audio stream the header list declares lasts, in seconds, by its stream
// header; 0 when that header gives no rate, nothing when there is no audio stream.
std::optional<double> AviSoundSeconds(const ByteSource& file);
