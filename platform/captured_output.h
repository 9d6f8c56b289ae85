#pragma once

#include <QByteArray>

// Output captured in a file in memory, not a pipe: a pipe breaks when we are gone and the
// writer's next write would end it, while a writer must run to its own end whatever becomes of
// us. The writers share its descriptor; we read at an offset of our own.
class CapturedOutput {
public:
    // No capture.
    CapturedOutput() = default;
    // A new empty capture; check valid().
    static CapturedOutput create();
    ~CapturedOutput();
    CapturedOutput(CapturedOutput&& other) noexcept;
    CapturedOutput& operator=(CapturedOutput&& other) noexcept;
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    bool valid() const { return m_descriptor >= 0; }
    // Why the capture could not be made, when it is not valid.
    int error() const { return m_error; }
    // What a writer writes to; closed on running another program.
    int descriptor() const { return m_descriptor; }

    // What has been written since the last call, without waiting. Memory for what has been read
    // is given back.
    QByteArray read();

private:
    int m_descriptor = -1;
    int m_error = 0;
    qint64 m_read = 0;
};

// Adds bytes to the end of the capture whose descriptor a writer was given.
void WriteToCapture(int descriptor, const QByteArray& bytes);
