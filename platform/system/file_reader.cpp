/*
 * Fills a range by calling readSome again and again until it is full, the file ends, or the system
 * fails.
 */
#include "platform/system/file_reader.h"

FileReader::~FileReader() {
    CloseSystemHandle(m_handle);
}

QByteArray FileReader::readAt(qint64 offset, qint64 length) const {
    if (!isOpen() || offset < 0 || length <= 0)
        return {};
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const qint64 read = readSome(bytes.data() + done, length - done, offset + done);
        if (read < 0)
            return {};
        // A range past the end comes back short: asking 10 bytes at offset 95 of a 100-byte file
        // returns 5.
        if (read == 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}
