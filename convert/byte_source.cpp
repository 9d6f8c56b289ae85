#include "convert/byte_source.h"

#include "platform/file_reader.h"

#include <algorithm>

namespace {
// How many of length bytes from offset a file of size bytes holds; 0 outside it.
qint64 LengthWithin(qint64 size, qint64 offset, qint64 length) {
    if (offset < 0 || length <= 0 || offset >= size)
        return 0;
    return std::min(length, size - offset);
}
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
    const FileReader file(path);
    if (!file.isOpen())
        return false;
    const qint64 size = file.size();
    // A read never asks for more than the file holds from there, so that a size field of a
    // damaged file cannot make it set aside more memory than the file's own size.
    const ByteSource source{size, [&file, size](qint64 offset, qint64 length) {
                                const qint64 within = LengthWithin(size, offset, length);
                                return within > 0 ? file.readAt(offset, within) : QByteArray();
                            }};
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
