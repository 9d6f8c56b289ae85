#include "convert/avi_file.h"

#include <algorithm>

namespace {
constexpr qint64 ChunkHeaderSize = 8;
// A header list is a few kilobytes; a larger one is not a header list this program can use.
constexpr qint64 MaxHeaderListSize = 16 * 1024 * 1024;
// Read past the header list's declared end, for the chunk that overhangs it.
constexpr qint64 ListSlack = 16;

// A chunk's data is padded to an even length.
qint64 PaddedEnd(qint64 dataStart, quint32 size) {
    return dataStart + size + (size & 1);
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

bool IsList(const QByteArray& bytes, const QByteArray& fourcc, qint64 dataStart, qint64 size,
            const char* type) {
    return fourcc == "LIST" && size >= 4 && bytes.mid(dataStart, 4) == type;
}
} // namespace

bool IsWholeAvi(const ByteSource& file) {
    qint64 at = 0;
    while (at < file.size) {
        const QByteArray header = file.read(at, 12);
        if (header.size() < 12 || !header.startsWith("RIFF"))
            return false;
        const QByteArray form = header.mid(8, 4);
        if (form != (at == 0 ? QByteArrayLiteral("AVI ") : QByteArrayLiteral("AVIX")))
            return false;
        at = PaddedEnd(at + ChunkHeaderSize, LittleEndian32(header, 4));
    }
    return file.size > 0 && at == file.size;
}

bool AviHasSoundStream(const ByteSource& file) {
    const QByteArray riff = file.read(0, 12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "AVI ")
        return false;
    // The header list is the first list of the file; read it whole.
    const QByteArray first = file.read(12, 12);
    if (first.size() < 12 || first.left(4) != "LIST" || first.mid(8, 4) != "hdrl")
        return false;
    const qint64 listSize = LittleEndian32(first, 4);
    if (listSize > MaxHeaderListSize)
        return false;
    const QByteArray hdrl = file.read(12 + ChunkHeaderSize, listSize + ListSlack);
    return ForEachChunk(
        hdrl, 4, listSize, [&](const QByteArray& fourcc, qint64 start, qint64 size) {
            if (!IsList(hdrl, fourcc, start, size, "strl"))
                return false;
            return ForEachChunk(hdrl, start + 4, start + size,
                                [&](const QByteArray& inner, qint64 innerStart, qint64 innerSize) {
                                    return inner == "strh" && innerSize >= 4 &&
                                           hdrl.mid(innerStart, 4) == "auds";
                                });
        });
}
