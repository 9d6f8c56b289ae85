#include "convert/media/byte_source.h"

#include "platform/system/file_reader.h"

#include <algorithm>

namespace {
// How many of length bytes from offset a file of size bytes holds; 0 outside it.
qint64 LengthWithin(qint64 size, qint64 offset, qint64 length) {
    if (offset < 0 || length <= 0 || offset >= size)
        return 0;
    return std::min(length, size - offset);
}

// Reads of a file through one window of its bytes. The checks walk a file's chunks header by
// header; where the headers stand close together, as in an AVI of small frames, one read of a
// window serves many of them instead of one read each. Where they stand far apart the window
// would copy bytes nobody reads, so each header is read alone. One far step after a close one,
// as past a large chunk of sound between small frames, still opens a window: the frames after
// it stand close again.
class WindowedReads {
public:
    WindowedReads(const FileReader& file, qint64 size) : m_file(file), m_size(size) {}

    QByteArray read(qint64 offset, qint64 length) {
        const qint64 within = LengthWithin(m_size, offset, length);
        if (within <= 0)
            return {};
        const qint64 step = offset - m_lastOffset;
        const bool close = Close(step) || Close(m_lastStep);
        m_lastOffset = offset;
        m_lastStep = step;
        if (offset >= m_windowStart && offset + within <= m_windowStart + m_window.size())
            return m_window.mid(offset - m_windowStart, within);
        if (within > MostReadAlone || step <= 0 || !close)
            return m_file.readAt(offset, within);
        m_window = m_file.readAt(offset, LengthWithin(m_size, offset, WindowBytes));
        m_windowStart = offset;
        return m_window.left(within);
    }

private:
    // Measured on a 600 s AVI of 30,000 chunks, reading headers through a 64 KiB window took half
    // the time of reading each alone.
    static constexpr qint64 WindowBytes = 64 * 1024;
    // Headers further apart than this are read alone: a window would hold too few of them.
    static constexpr qint64 LongestStep = WindowBytes / 4;
    // Larger reads, as of an index or a header list, go straight to the file.
    static constexpr qint64 MostReadAlone = 64;

    static bool Close(qint64 step) { return step > 0 && step <= LongestStep; }

    const FileReader& m_file;
    qint64 m_size;
    QByteArray m_window;
    qint64 m_windowStart = 0;
    qint64 m_lastOffset = 0;
    qint64 m_lastStep = 0;
};
} // namespace

ByteSource ByteSource::FromBytes(const QByteArray& bytes) {
    return {bytes.size(), [bytes](qint64 offset, qint64 length) {
                const qint64 within = LengthWithin(bytes.size(), offset, length);
                return within > 0 ? bytes.mid(offset, within) : QByteArray();
            }};
}

QByteArray ReadWithin(const ByteSource& file, qint64 offset, qint64 length) {
    const qint64 within = LengthWithin(file.size, offset, length);
    return within > 0 ? file.read(offset, within) : QByteArray();
}

bool CheckFileBytes(const QString& path, const std::function<bool(const ByteSource&)>& check) {
    int openError = 0;
    return CheckFileBytes(path, check, openError);
}

bool CheckFileBytes(const QString& path, const std::function<bool(const ByteSource&)>& check,
                    int& openError) {
    const FileReader file(path);
    openError = file.openError();
    if (!file.isOpen())
        return false;
    const qint64 size = file.size();
    // A read never asks for more than the file holds from there, so that a size field of a
    // damaged file cannot make it set aside more memory than the file's own size.
    WindowedReads reads(file, size);
    const ByteSource source{
        size, [&reads](qint64 offset, qint64 length) { return reads.read(offset, length); }};
    return check(source);
}

quint32 LittleEndian32(const QByteArray& bytes, qsizetype offset) {
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes[offset + i]);
    return value;
}

quint32 BigEndian32(const QByteArray& bytes, qsizetype offset) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<quint8>(bytes[offset + i]);
    return value;
}

quint64 BigEndian64(const QByteArray& bytes, qsizetype offset) {
    return (quint64(BigEndian32(bytes, offset)) << 32) | BigEndian32(bytes, offset + 4);
}

quint8 ByteAt(const QByteArray& bytes, qsizetype at) {
    return at >= 0 && at < bytes.size() ? static_cast<quint8>(bytes[at]) : 0;
}
