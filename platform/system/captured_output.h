#pragma once

#include "platform/system/system_handle.h"

#include <QByteArray>
#include <utility>

// Output captured in a file, not a pipe: a pipe breaks when we are gone and the writer's next
// write would end it, while a writer must run to its own end whatever becomes of us. The file
// lives in memory where the system allows (a temporary file the system keeps in its cache
// otherwise) and goes with the last of its handles. The writers share its handle and add to its
// end; we read at an offset of our own.
class CapturedOutput {
public:
    // No capture.
    CapturedOutput() = default;
    // A new empty capture; check valid().
    static CapturedOutput create();
    ~CapturedOutput() { CloseSystemHandle(m_handle); }
    CapturedOutput(CapturedOutput&& other) noexcept
        : m_handle(std::exchange(other.m_handle, NoHandle)), m_error(other.m_error),
          m_read(other.m_read) {}
    CapturedOutput& operator=(CapturedOutput&& other) noexcept {
        if (this != &other) {
            CloseSystemHandle(m_handle);
            m_handle = std::exchange(other.m_handle, NoHandle);
            m_error = other.m_error;
            m_read = other.m_read;
        }
        return *this;
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    bool valid() const { return m_handle != NoHandle; }
    // Why the capture could not be made, when it is not valid.
    int error() const { return m_error; }
    // What a writer writes to; not inherited by another program unless given to it.
    SystemHandle handle() const { return m_handle; }

    // What has been written since the last call, without waiting. Memory for what has been read
    // is given back where the system lets a capture do so.
    QByteArray read();

private:
    SystemHandle m_handle = NoHandle;
    int m_error = 0;
    qint64 m_read = 0;
};

// Adds bytes to the end of the capture whose handle a writer was given.
void WriteToCapture(SystemHandle handle, const QByteArray& bytes);

// Whether a program's output that nobody reads goes here rather than to the null device. On
// Windows, where a capture is a file on disk, yes: a console program's C runtime asks the null
// device, a character device, for its console mode before each write, which under Wine is a round
// trip to the Wine server for every progress line of the encoder. On Linux, no: the capture is
// held in memory, which a long run's unread output would fill.
bool CaptureUnreadOutput();
