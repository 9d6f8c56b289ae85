#pragma once

#include "convert/byte_source.h"

// Checks over the bytes of an AVI file.

// True when the file is one "RIFF" chunk of form "AVI ", followed by any number of "RIFF"
// chunks of form "AVIX", which together account for every byte of it. A file cut short (as
// when the disk fills up while the encoder writes) or holding anything else is not whole.
bool IsWholeAvi(const ByteSource& file);

// True when the AVI's header list declares an audio stream (a stream header of type "auds").
bool AviHasSoundStream(const ByteSource& file);
