#include "convert/byte_source.h"

#include <QFile>

ByteSource ByteSource::FromBytes(const QByteArray& bytes) {
    return {bytes.size(), [bytes](qint64 offset, qint64 length) {
                if (offset < 0 || length <= 0 || offset >= bytes.size())
                    return QByteArray();
                return bytes.mid(offset, length);
            }};
}

bool CheckFileBytes(const QString& path, const std::function<bool(const ByteSource&)>& check) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const ByteSource source{file.size(), [&file](qint64 offset, qint64 length) {
                                if (offset < 0 || length <= 0 || !file.seek(offset))
                                    return QByteArray();
                                return file.read(length);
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
