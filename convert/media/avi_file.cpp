#include "convert/media/avi_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace {
constexpr qint64 ChunkHeaderSize = 8;
// A list's header: the chunk header and the list type (the form of a "RIFF").
constexpr qint64 ListHeaderSize = 12;
// A header list is a few kilobytes; a larger one is not a header list this program can use.
constexpr qint64 MaxHeaderListSize = 16 * 1024 * 1024;
// Where the header list starts its data in the file: after the RIFF's header and its own.
constexpr qint64 HeaderListData = 12 + ChunkHeaderSize;
// Read past the header list's declared end, for the chunk that overhangs it.
constexpr qint64 ListSlack = 16;
// The encoder puts five chunks in its first RIFF and a handful in its header list; a list of
// more chunks than this is none it wrote, and is not read header by header to its end. The
// movie list holds a chunk for every frame and is read to its end however many it holds.
constexpr int MaxChunksInList = 1024;
// The movie list may group its chunks in lists ("rec "), which hold chunks only.
constexpr int MovieListDepth = 1;
// An entry of the legacy index ("idx1"): the chunk's id, flags, offset and size.
constexpr qint64 IndexEntrySize = 16;
// Index entries read at once: 64 KiB, so that an index of a million frames takes few reads.
constexpr qint64 IndexEntriesPerRead = 4096;

// True for a chunk of picture data: two digits of its stream, then "dc" or "db", not empty.
bool IsPictureFrame(const QByteArray& fourcc, qint64 size) {
    return size > 0 && fourcc.size() == 4 && (fourcc.endsWith("dc") || fourcc.endsWith("db")) &&
           std::isdigit(static_cast<unsigned char>(fourcc[0])) &&
           std::isdigit(static_cast<unsigned char>(fourcc[1]));
}

// A chunk's data is padded to an even length.
qint64 PaddedEnd(qint64 dataStart, quint32 size) {
    return dataStart + size + (size & 1);
}

// One chunk of a file, as its header declares it.
struct Chunk {
    QByteArray fourcc;
    // The type of a "LIST" or the form of a "RIFF"; empty for any other chunk.
    QByteArray listType;
    qint64 dataStart = 0;
    qint64 size = 0;
    // Past the chunk's data and its pad byte.
    qint64 end = 0;
};

bool IsList(const Chunk& chunk, const char* type) {
    return chunk.fourcc == "LIST" && chunk.listType == type;
}

// Reads the header of the chunk at offset at; false when the header or the data with its pad
// byte does not fit before limit.
bool ReadChunk(const ByteSource& file, qint64 at, qint64 limit, Chunk& chunk) {
    const QByteArray header = ReadWithin(file, at, std::min(ListHeaderSize, limit - at));
    if (header.size() < ChunkHeaderSize)
        return false;
    const quint32 size = LittleEndian32(header, 4);
    chunk.fourcc = header.left(4);
    const bool isList = chunk.fourcc == "LIST" || chunk.fourcc == "RIFF";
    chunk.listType =
        isList && size >= 4 && header.size() >= ListHeaderSize ? header.mid(8, 4) : QByteArray();
    chunk.dataStart = at + ChunkHeaderSize;
    chunk.size = size;
    chunk.end = PaddedEnd(chunk.dataStart, size);
    return chunk.end <= limit;
}

// Where the chunks of a list, after its type, end; nested lists are walked the same way, down
// to depth more levels. Each chunk is followed by its pad byte, but the list's size may count
// its chunks with their pad bytes or, as the encoder counts its header list, without them, so
// that they can end a byte or two past the end the list declares. -1 when a chunk does not fit
// before limit or the chunks match the list's size neither way.
qint64 ListEnd(const ByteSource& file, const Chunk& list, qint64 limit, int depth) {
    qint64 at = list.dataStart + 4;
    qint64 counted = 4;
    Chunk chunk;
    for (int chunks = 0; at < list.end && counted < list.size; ++chunks) {
        if (chunks == MaxChunksInList || !ReadChunk(file, at, limit, chunk))
            return -1;
        counted += ChunkHeaderSize + chunk.size;
        const bool nested = depth > 0 && chunk.fourcc == "LIST" && !chunk.listType.isEmpty();
        at = nested ? ListEnd(file, chunk, limit, depth - 1) : chunk.end;
        if (at < 0)
            return -1;
    }
    return at == list.end || counted == list.size ? at : -1;
}

// Where the first chunk of a list, after its type, starts.
qint64 FirstInList(const Chunk& list) {
    return list.dataStart + 4;
}

// True when the chunks of a list, after its type, fill it exactly, each followed by the pad
// byte of an odd size; the lists in it are walked the same way, down to depth more levels.
// Only the chunks' headers are read, never their data. The walk starts at from, the list's
// first chunk unless the chunks before from are known to be whole. The picture frames walked
// are added to pictures.
bool FilledExactly(const ByteSource& file, const Chunk& list, int depth, qint64& pictures,
                   qint64 from = -1) {
    const qint64 end = list.dataStart + list.size;
    Chunk chunk;
    for (qint64 at = from < 0 ? FirstInList(list) : from; at != end; at = chunk.end) {
        if (!ReadChunk(file, at, end, chunk))
            return false;
        if (depth > 0 && chunk.fourcc == "LIST" &&
            (chunk.listType.isEmpty() || !FilledExactly(file, chunk, depth - 1, pictures)))
            return false;
        if (IsPictureFrame(chunk.fourcc, chunk.size))
            ++pictures;
    }
    return true;
}

// True when every entry of a legacy index points at bytes inside the movie list's chunks.
// Writers count an entry's offset from the movie list's type ("movi"), as the encoder does, or
// from the start of the file; as readers do, the first entry tells which: an offset past the
// type's own position counts from the start of the file.
bool IndexWithinMovie(const ByteSource& file, const Chunk& index, const Chunk& movie) {
    const qint64 firstChunk = FirstInList(movie);
    const qint64 movieEnd = movie.dataStart + movie.size;
    const qint64 entries = index.size / IndexEntrySize;
    qint64 base = movie.dataStart;
    for (qint64 done = 0; done < entries;) {
        const qint64 length = std::min(entries - done, IndexEntriesPerRead) * IndexEntrySize;
        const QByteArray block = ReadWithin(file, index.dataStart + done * IndexEntrySize, length);
        if (block.size() != length)
            return false;
        for (qsizetype entry = 0; entry < block.size(); entry += IndexEntrySize, ++done) {
            const qint64 offset = LittleEndian32(block, entry + 8);
            const qint64 size = LittleEndian32(block, entry + 12);
            if (done == 0 && offset > movie.dataStart)
                base = 0;
            const qint64 at = base + offset;
            if (at < firstChunk || at + ChunkHeaderSize + size > movieEnd)
                return false;
        }
    }
    return true;
}

// True when the chunks of a RIFF fill it exactly and it holds a movie list whose chunks fill
// it exactly in turn; the first RIFF of the file starts with the header list, whose chunks and
// stream lists must fill it too. A legacy index must follow the movie list it indexes and
// point inside it. The chunks of walked, in the first movie list, are known to be whole.
bool RiffFilledExactly(const ByteSource& file, const Chunk& riff, bool first,
                       const MovieWalked& walked, qint64& pictures) {
    const qint64 from = riff.dataStart + 4;
    std::optional<Chunk> movie;
    Chunk chunk;
    qint64 at = from;
    for (int chunks = 0; at < riff.end; ++chunks) {
        if (chunks == MaxChunksInList || !ReadChunk(file, at, riff.end, chunk))
            return false;
        const bool header = IsList(chunk, "hdrl");
        if (first && at == from && !header)
            return false;
        if (IsList(chunk, "movi")) {
            const bool resumes = first && !movie && walked.from == FirstInList(chunk) &&
                                 walked.from <= walked.to &&
                                 walked.to <= chunk.dataStart + chunk.size;
            if (resumes)
                pictures += walked.pictureFrames;
            if (!FilledExactly(file, chunk, MovieListDepth, pictures, resumes ? walked.to : -1))
                return false;
            if (!movie)
                movie = chunk;
        } else if (chunk.fourcc == "idx1" && (!movie || !IndexWithinMovie(file, chunk, *movie))) {
            return false;
        }
        at = header ? ListEnd(file, chunk, riff.end, 1) : chunk.end;
        if (at < 0)
            return false;
    }
    return at == riff.end && movie.has_value();
}

// Calls visit(fourcc, data start, data size) for each chunk that starts in bytes[from, to)
// until visit returns true; stops at a chunk that does not fit in bytes. A chunk may reach a
// little past its list's end: the encoder counts its header list one pad byte short.
template <class Visit>
bool ForEachChunk(const QByteArray& bytes, qint64 from, qint64 to, Visit&& visit) {
    qint64 at = from;
    while (at + ChunkHeaderSize <= std::min<qint64>(to, bytes.size())) {
        const quint32 size = LittleEndian32(bytes, at + 4);
        const qint64 dataStart = at + ChunkHeaderSize;
        if (dataStart + size > bytes.size())
            return false;
        if (visit(bytes.mid(at, 4), dataStart, qint64(size)))
            return true;
        at = PaddedEnd(dataStart, size);
    }
    return false;
}

// The header list of an AVI, the first list of the file: its data after the list header, read
// whole, but never more than the file holds whatever its size field says, and its declared size
// in listSize. Nothing for a file that does not start with it.
std::optional<QByteArray> ReadHeaderList(const ByteSource& file, qint64& listSize) {
    const QByteArray riff = ReadWithin(file, 0, 12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "AVI ")
        return std::nullopt;
    const QByteArray first = ReadWithin(file, 12, 12);
    if (first.size() < 12 || first.left(4) != "LIST" || first.mid(8, 4) != "hdrl")
        return std::nullopt;
    listSize = LittleEndian32(first, 4);
    if (listSize > MaxHeaderListSize)
        return std::nullopt;
    return ReadWithin(file, HeaderListData, listSize + ListSlack);
}

bool IsList(const QByteArray& bytes, const QByteArray& fourcc, qint64 dataStart, qint64 size,
            const char* type) {
    return fourcc == "LIST" && size >= 4 && bytes.mid(dataStart, 4) == type;
}
} // namespace

bool IsWholeAvi(const ByteSource& file) {
    return IsWholeWrittenAvi(file, {});
}

bool IsWholeWrittenAvi(const ByteSource& file, const MovieWalked& walked) {
    return WholeAviPictureFrames(file, walked).has_value();
}

std::optional<qint64> WholeAviPictureFrames(const ByteSource& file, const MovieWalked& walked) {
    if (file.size <= 0)
        return std::nullopt;
    qint64 pictures = 0;
    Chunk riff;
    for (qint64 at = 0; at < file.size; at = riff.end) {
        const bool first = at == 0;
        if (!ReadChunk(file, at, file.size, riff) || riff.fourcc != "RIFF" ||
            riff.listType != (first ? "AVI " : "AVIX") ||
            !RiffFilledExactly(file, riff, first, walked, pictures))
            return std::nullopt;
    }
    return pictures;
}

void WalkWrittenMovie(const ByteSource& file, MovieWalked& walked) {
    // The sizes of the RIFF and of the movie list are written last: the movie list is found by
    // the chunks before it, and its chunks are walked as far as the file holds them.
    const QByteArray riff = ReadWithin(file, 0, ListHeaderSize);
    if (riff.size() < ListHeaderSize || !riff.startsWith("RIFF") || riff.mid(8, 4) != "AVI ")
        return;
    qint64 at = ListHeaderSize;
    for (int chunks = 0;; ++chunks) {
        const QByteArray header = ReadWithin(file, at, ListHeaderSize);
        if (chunks == MaxChunksInList || header.size() < ListHeaderSize)
            return;
        if (header.startsWith("LIST") && header.mid(8, 4) == "movi")
            break;
        Chunk chunk;
        if (!ReadChunk(file, at, file.size, chunk))
            return;
        at = IsList(chunk, "hdrl") ? ListEnd(file, chunk, file.size, 1) : chunk.end;
        if (at < 0)
            return;
    }
    const qint64 first = at + ListHeaderSize;
    if (walked.from != first)
        walked = {first, first, 0};
    Chunk chunk;
    while (ReadChunk(file, walked.to, file.size, chunk) && chunk.fourcc != "idx1" &&
           chunk.fourcc != "RIFF") {
        qint64 pictures = 0;
        if (chunk.fourcc == "LIST" &&
            (chunk.listType.isEmpty() || !FilledExactly(file, chunk, MovieListDepth - 1, pictures)))
            return;
        if (IsPictureFrame(chunk.fourcc, chunk.size))
            ++pictures;
        walked.to = chunk.end;
        walked.pictureFrames += pictures;
    }
}

std::optional<double> AviSoundSeconds(const ByteSource& file) {
    qint64 listSize = 0;
    const std::optional<QByteArray> read = ReadHeaderList(file, listSize);
    if (!read)
        return std::nullopt;
    const QByteArray& hdrl = *read;
    std::optional<double> seconds;
    ForEachChunk(hdrl, 4, listSize, [&](const QByteArray& fourcc, qint64 start, qint64 size) {
        if (!IsList(hdrl, fourcc, start, size, "strl"))
            return false;
        return ForEachChunk(
            hdrl, start + 4, start + size,
            [&](const QByteArray& inner, qint64 innerStart, qint64 innerSize) {
                if (inner != "strh" || innerSize < 4 || hdrl.mid(innerStart, 4) != "auds")
                    return false;
                // The stream's length counts units of scale / rate seconds.
                seconds = 0;
                if (innerSize >= 36) {
                    const quint32 scale = LittleEndian32(hdrl, innerStart + 20);
                    const quint32 rate = LittleEndian32(hdrl, innerStart + 24);
                    if (rate > 0)
                        seconds = double(LittleEndian32(hdrl, innerStart + 32)) * scale / rate;
                }
                return true;
            });
    });
    return seconds;
}

bool AviHasSoundStream(const ByteSource& file) {
    return AviSoundSeconds(file).has_value();
}

namespace {
void PutLittleEndian32(QByteArray& bytes, qsizetype offset, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
}

QByteArray ChunkHeader(const QByteArray& fourcc, quint32 size) {
    QByteArray header = fourcc + QByteArray(4, '\0');
    PutLittleEndian32(header, 4, size);
    return header;
}

quint16 LittleEndian16(const QByteArray& bytes, qsizetype offset) {
    return quint16(quint8(bytes[offset]) | (quint8(bytes[offset + 1]) << 8));
}

// Index entries looked through for the few cut chunks, which lead the movie list.
constexpr qint64 MaxEntriesSearched = 4 * IndexEntriesPerRead;

// The first sound stream of an AVI as its header list declares it, with where its fields
// stand in the file.
struct SoundStream {
    // The id of its chunks in the movie list: its number, then "wb".
    QByteArray chunkId;
    qint64 headerAt = 0;
    quint32 scale = 0;
    quint32 rate = 0;
    quint32 length = 0;
    quint32 samplesPerSecond = 0;
    quint16 blockAlign = 0;
    // Its OpenDML index of indexes ("indx"), or -1.
    qint64 superIndexAt = -1;
    qint64 superIndexSize = 0;
};

// The first sound stream, when it holds PCM samples; nothing for any other.
std::optional<SoundStream> FirstPcmStream(const ByteSource& file) {
    qint64 listSize = 0;
    const std::optional<QByteArray> read = ReadHeaderList(file, listSize);
    if (!read)
        return std::nullopt;
    const QByteArray& hdrl = *read;
    std::optional<SoundStream> found;
    int streams = 0;
    ForEachChunk(hdrl, 4, listSize, [&](const QByteArray& fourcc, qint64 start, qint64 size) {
        if (!IsList(hdrl, fourcc, start, size, "strl"))
            return false;
        SoundStream stream;
        bool sound = false;
        ForEachChunk(hdrl, start + 4, start + size,
                     [&](const QByteArray& inner, qint64 innerStart, qint64 innerSize) {
                         if (inner == "strh" && innerSize >= 36) {
                             sound = hdrl.mid(innerStart, 4) == "auds";
                             stream.headerAt = HeaderListData + innerStart;
                             stream.scale = LittleEndian32(hdrl, innerStart + 20);
                             stream.rate = LittleEndian32(hdrl, innerStart + 24);
                             stream.length = LittleEndian32(hdrl, innerStart + 32);
                         } else if (inner == "strf" && innerSize >= 14) {
                             const quint16 format = LittleEndian16(hdrl, innerStart);
                             // Plain PCM, or PCM in the extensible form of many channels.
                             if (format == 0x0001 || format == 0xfffe) {
                                 stream.samplesPerSecond = LittleEndian32(hdrl, innerStart + 4);
                                 stream.blockAlign = LittleEndian16(hdrl, innerStart + 12);
                             }
                         } else if (inner == "indx") {
                             stream.superIndexAt = HeaderListData + innerStart;
                             stream.superIndexSize = innerSize;
                         }
                         return false;
                     });
        stream.chunkId = QByteArray::number(streams++).rightJustified(2, '0') + "wb";
        if (!sound)
            return false;
        if (stream.samplesPerSecond > 0 && stream.blockAlign > 0)
            found = stream;
        return true;
    });
    return found;
}

// A sound chunk of the movie list cut at its start: its header moves on by cut bytes, after
// a "JUNK" chunk that takes the bytes cut.
struct CutChunk {
    qint64 at = 0;
    quint32 size = 0;
    quint32 cut = 0;
};

// The chunk of entries, each of entrySize bytes from first, that point at the cut chunks:
// where, for each, the entry's offset and size stand. pointsAt gives the chunk header an entry
// points at; nothing when some cut chunk has no entry among the first entries.
template <class PointsAt>
std::optional<QList<qint64>> EntriesOf(const ByteSource& file, qint64 first, qint64 entries,
                                       qint64 entrySize, const QList<CutChunk>& cut,
                                       PointsAt&& pointsAt) {
    QList<qint64> found;
    const qint64 searched = std::min(entries, MaxEntriesSearched);
    const QByteArray block = ReadWithin(file, first, searched * entrySize);
    for (qint64 entry = 0; entry * entrySize + entrySize <= block.size(); ++entry)
        if (pointsAt(block, entry * entrySize) == cut[found.size()].at) {
            found.append(first + entry * entrySize);
            if (found.size() == cut.size())
                return found;
        }
    return std::nullopt;
}

// The legacy index's entries for the cut chunks.
std::optional<QList<qint64>> LegacyEntriesOf(const ByteSource& file, const Chunk& movie,
                                             const QList<CutChunk>& cut) {
    Chunk index;
    // The encoder puts it right after the movie list, when it writes one.
    if (!ReadChunk(file, movie.end, file.size, index) || index.fourcc == "RIFF")
        return QList<qint64>();
    if (index.fourcc != "idx1")
        return std::nullopt;
    const QByteArray firstEntry = ReadWithin(file, index.dataStart, IndexEntrySize);
    if (firstEntry.size() < IndexEntrySize)
        return std::nullopt;
    // As IndexWithinMovie reads it: counted from the movie list's type, or the file's start.
    const qint64 base = LittleEndian32(firstEntry, 8) > movie.dataStart ? 0 : movie.dataStart;
    const std::optional<QList<qint64>> entries =
        EntriesOf(file, index.dataStart, index.size / IndexEntrySize, IndexEntrySize, cut,
                  [base](const QByteArray& block, qint64 entry) {
                      return base + LittleEndian32(block, entry + 8);
                  });
    if (!entries)
        return std::nullopt;
    QList<qint64> fields;
    for (const qint64 entry : *entries)
        fields.append(entry + 8);
    return fields;
}

// The OpenDML index's entries for the cut chunks, and where the duration its index of indexes
// gives them stands; no entries for a file without one.
std::optional<std::pair<QList<qint64>, qint64>>
OpenDmlEntriesOf(const ByteSource& file, const SoundStream& stream, const QList<CutChunk>& cut) {
    if (stream.superIndexAt < 0)
        return std::pair{QList<qint64>(), qint64(-1)};
    // Its header, then entries of an offset, a size and a duration; the first one's index
    // holds the first chunks.
    constexpr qint64 FirstEntryEnd = 40;
    const QByteArray super = ReadWithin(file, stream.superIndexAt, FirstEntryEnd);
    if (stream.superIndexSize < FirstEntryEnd || super.size() < FirstEntryEnd ||
        LittleEndian32(super, 4) == 0)
        return std::nullopt;
    const qint64 indexAt =
        qint64(LittleEndian32(super, 24)) | (qint64(LittleEndian32(super, 28)) << 32);
    const QByteArray header = ReadWithin(file, indexAt, 32);
    if (header.size() < 32 || LittleEndian16(header, 8) != 2)
        return std::nullopt;
    // Its entries are an offset from the base to the chunk's data, and its size.
    const qint64 base =
        qint64(LittleEndian32(header, 20)) | (qint64(LittleEndian32(header, 24)) << 32);
    const std::optional<QList<qint64>> entries =
        EntriesOf(file, indexAt + 32, LittleEndian32(header, 12), 8, cut,
                  [base](const QByteArray& block, qint64 entry) {
                      return base + LittleEndian32(block, entry) - ChunkHeaderSize;
                  });
    if (!entries)
        return std::nullopt;
    return std::pair{*entries, stream.superIndexAt + 36};
}

QByteArray LittleEndian32Bytes(quint32 value) {
    QByteArray bytes(4, '\0');
    PutLittleEndian32(bytes, 0, value);
    return bytes;
}
} // namespace

std::optional<QList<BytesAt>> SoundStartCut(const ByteSource& file, double seconds) {
    const std::optional<SoundStream> stream = FirstPcmStream(file);
    if (!stream || seconds <= 0)
        return std::nullopt;
    const qint64 samples = std::llround(seconds * stream->samplesPerSecond);
    qint64 left = samples * stream->blockAlign;
    // A "JUNK" chunk takes at least its header, in whole samples.
    const qint64 leastCut =
        (ChunkHeaderSize + stream->blockAlign - 1) / stream->blockAlign * stream->blockAlign;
    std::optional<Chunk> movie;
    Chunk chunk;
    qint64 at = 12;
    for (int chunks = 0;
         !movie && chunks < MaxChunksInList && ReadChunk(file, at, file.size, chunk); ++chunks) {
        if (IsList(chunk, "movi"))
            movie = chunk;
        at = chunk.end;
    }
    if (!movie || samples <= 0)
        return std::nullopt;
    QList<CutChunk> cut;
    const qint64 movieEnd = movie->dataStart + movie->size;
    for (at = FirstInList(*movie); left > 0; at = chunk.end) {
        if (!ReadChunk(file, at, movieEnd, chunk) || chunk.fourcc == "LIST")
            return std::nullopt;
        if (chunk.fourcc != stream->chunkId)
            continue;
        const qint64 take = std::min(std::max(left, leastCut), chunk.size);
        // The chunks stay on even offsets, as every chunk starts.
        if (take < leastCut || chunk.size % 2 != 0 || take % 2 != 0)
            return std::nullopt;
        cut.append({chunk.dataStart - ChunkHeaderSize, quint32(chunk.size), quint32(take)});
        left -= take;
    }
    const std::optional<QList<qint64>> legacy = LegacyEntriesOf(file, *movie, cut);
    const auto openDml = OpenDmlEntriesOf(file, *stream, cut);
    if (!legacy || !openDml)
        return std::nullopt;
    qint64 cutSamples = 0;
    QList<BytesAt> changes;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        const CutChunk& one = cut[i];
        cutSamples += one.cut / stream->blockAlign;
        changes.append({one.at, ChunkHeader("JUNK", one.cut - ChunkHeaderSize)});
        changes.append({one.at + one.cut, ChunkHeader(stream->chunkId, one.size - one.cut)});
        if (!legacy->isEmpty()) {
            const QByteArray entry = ReadWithin(file, (*legacy)[i], 8);
            changes.append({(*legacy)[i], LittleEndian32Bytes(LittleEndian32(entry, 0) + one.cut) +
                                              LittleEndian32Bytes(one.size - one.cut)});
        }
        if (!openDml->first.isEmpty()) {
            const QByteArray entry = ReadWithin(file, openDml->first[i], 8);
            // The size's top bit marks a chunk that is no key frame.
            changes.append({openDml->first[i],
                            LittleEndian32Bytes(LittleEndian32(entry, 0) + one.cut) +
                                LittleEndian32Bytes((LittleEndian32(entry, 4) & 0x80000000u) |
                                                    (one.size - one.cut))});
        }
    }
    // The stream's length, and the OpenDML index's duration, count units of scale / rate
    // seconds.
    const auto units = [&](quint32 length) {
        const double cutUnits = stream->scale > 0
                                    ? double(cutSamples) * stream->rate /
                                          (double(stream->scale) * stream->samplesPerSecond)
                                    : 0;
        return LittleEndian32Bytes(quint32(std::max(0.0, std::round(length - cutUnits))));
    };
    changes.append({stream->headerAt + 32, units(stream->length)});
    if (openDml->second >= 0)
        changes.append(
            {openDml->second, units(LittleEndian32(ReadWithin(file, openDml->second, 4), 0))});
    return changes;
}
