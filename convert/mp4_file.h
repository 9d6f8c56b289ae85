#pragma once

#include "convert/byte_source.h"

// True when the MP4 file has a sound track: a track whose media handler is "soun". The movie
// box may stand anywhere among the top-level boxes, after the media data too; 64-bit box sizes
// are understood, and a cut or damaged file answers false. It reads the movie box whole, but
// never more bytes than the file holds.
bool Mp4HasSoundTrack(const ByteSource& file);
