#include "convert/mp4_file.h"

namespace {
// The movie box holds the tables of every sample; a few megabytes for hours of video.
constexpr qint64 MaxMovieBoxSize = 256 * 1024 * 1024;

struct Box {
    QByteArray type;
    qint64 dataStart = 0;
    qint64 end = 0;
};

// The box at offset within [offset, limit), from its header bytes (at least 16 of them when
// available); false when it does not fit.
bool ReadBox(const QByteArray& header, qint64 offset, qint64 limit, Box& box) {
    if (header.size() < 8)
        return false;
    const quint64 size32 = BigEndian32(header, 0);
    box.type = header.mid(4, 4);
    quint64 size = size32;
    qint64 headerSize = 8;
    if (size32 == 1) {
        if (header.size() < 16)
            return false;
        size = BigEndian64(header, 8);
        headerSize = 16;
    } else if (size32 == 0) {
        size = quint64(limit - offset);
    }
    if (size < quint64(headerSize) || size > quint64(limit - offset))
        return false;
    box.dataStart = offset + headerSize;
    box.end = offset + qint64(size);
    return true;
}

// Calls visit(box) for each box of bytes[from, to) until visit returns true.
template <class Visit>
bool ForEachBox(const QByteArray& bytes, qint64 from, qint64 to, Visit&& visit) {
    Box box;
    for (qint64 at = from; at < to; at = box.end) {
        if (!ReadBox(bytes.mid(at, 16), at, to, box))
            return false;
        if (visit(box))
            return true;
    }
    return false;
}

bool IsSoundTrack(const QByteArray& movie, const Box& track) {
    return ForEachBox(movie, track.dataStart, track.end, [&](const Box& media) {
        return media.type == "mdia" &&
               ForEachBox(movie, media.dataStart, media.end, [&](const Box& handler) {
                   // Version and flags, a reserved word, then the handler type.
                   return handler.type == "hdlr" && handler.end - handler.dataStart >= 12 &&
                          movie.mid(handler.dataStart + 8, 4) == "soun";
               });
    });
}
} // namespace

bool Mp4HasSoundTrack(const ByteSource& file) {
    Box box;
    for (qint64 at = 0; at < file.size; at = box.end) {
        if (!ReadBox(ReadWithin(file, at, 16), at, file.size, box))
            return false;
        if (box.type != "moov")
            continue;
        if (box.end - box.dataStart > MaxMovieBoxSize)
            return false;
        // The box fits in the file, so this asks for no more than the file holds.
        const QByteArray movie = ReadWithin(file, box.dataStart, box.end - box.dataStart);
        if (movie.size() != box.end - box.dataStart)
            return false;
        return ForEachBox(movie, 0, movie.size(), [&](const Box& track) {
            return track.type == "trak" && IsSoundTrack(movie, track);
        });
    }
    return false;
}
