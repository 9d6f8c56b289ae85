#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Random access to the bytes of one file, so that the media checks can look at a few headers
// of a file of many gigabytes without reading it, and tests can hand them bytes in memory.
struct ByteSource {
    qint64 size = 0;
    // Up to length bytes from offset; fewer, or none, past the end or after a read error.
    std::function<QByteArray(qint64 offset, qint64 length)> read;

    static ByteSource FromBytes(const QByteArray& bytes);
};

// Up to length bytes of file from offset, never asking its read for more than the file holds
// from there: a size field of a damaged file cannot make a reader reserve more memory than the
// file's own size. None when offset is outside the file. The media checks read only this way.
QByteArray ReadWithin(const ByteSource& file, qint64 offset, qint64 length);

// Opens the file at path and runs check on its bytes; false when it cannot be opened.
bool CheckFileBytes(const QString& path, const std::function<bool(const ByteSource&)>& check);
// The same, setting openError to the system's error number when the file could not be opened.
bool CheckFileBytes(const QString& path, const std::function<bool(const ByteSource&)>& check,
                    int& openError);

// A little-endian and a big-endian number at an offset of bytes that are long enough.
quint32 LittleEndian32(const QByteArray& bytes, qsizetype offset);
quint32 BigEndian32(const QByteArray& bytes, qsizetype offset);
quint64 BigEndian64(const QByteArray& bytes, qsizetype offset);
// A byte of bytes, or 0 outside them.
quint8 ByteAt(const QByteArray& bytes, qsizetype at);
