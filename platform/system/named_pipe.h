#pragma once

#include <QString>

// A named pipe in place of a file, through which one program writes what another reads while
// the first still runs. Each program waits in its opening of the pipe until the other has
// opened it too.
class NamedPipe {
public:
    // Makes a pipe at path, where nothing stands; error() tells why it could not be made (the
    // file system takes no pipes, say), and then nothing stands there.
    explicit NamedPipe(QString path);

    // 0 when the pipe stands.
    int error() const { return m_error; }
    // For when one of the two programs has ended: the other, waiting in its opening of the pipe
    // or not yet there, goes on and finds the pipe's end, or nothing at all under its name.
    void release() const;

private:
    QString m_path;
    int m_error = 0;
};
