#pragma once

#include "platform/system/system_handle.h"

#include <QByteArray>
#include <QString>

// A regular file opened for reading at any offset, each read one call to the system and none to
// move about first: the media checks read a chunk header at a time across a whole movie, tens
// of thousands of them for a long one.
class FileReader {
public:
    // Opens path for reading; anything but a regular file (a folder, a pipe, a device) is not
    // opened, and a pipe is never waited on.
    explicit FileReader(const QString& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return m_handle != NoHandle; }
    // The system's error number when the system would not open the file; 0 when it opened,
    // even if it then turned out not to be a regular file.
    int openError() const { return m_openError; }
    // The file's size when it was opened.
    qint64 size() const { return m_size; }
    // Up to length bytes from offset: fewer at the end of the file, none after an error.
    QByteArray readAt(qint64 offset, qint64 length) const;

private:
    // One read from offset, the system's own: how many bytes it read into into, 0 at the
    // file's end, -1 after an error. Each system has its form in file_reader_system.
    qint64 readSome(char* into, qint64 length, qint64 offset) const;

    SystemHandle m_handle = NoHandle;
    qint64 m_size = 0;
    int m_openError = 0;
};
