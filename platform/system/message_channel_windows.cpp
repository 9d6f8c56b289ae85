#include "platform/system/message_channel.h"
#include "platform/system/process_launcher.h"

#include <QAtomicInteger>
#include <QRandomGenerator>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <windows.h>

// A channel is the two ends of a duplex named pipe. A handle cannot travel on a pipe as a
// descriptor travels on a local socket, so the sender makes a copy of it in the receiving process
// and sends the copy's value. Each send goes as a packet (that value or -1, the size, the bytes)
// and each end keeps what has come and not been read, so that a handle reaches the read that
// takes the first byte sent with it, as on a socket.
//
// The ends are opened for overlapped use: the job server reads commands on one thread while its
// jobs tell their ends on others, and a handle opened for plain use lets only one of those wait
// in the system at a time.

namespace {
constexpr qsizetype HeaderBytes = 12;
constexpr DWORD PipeBufferBytes = 64 * 1024;

HANDLE Native(SystemHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

int LastError() {
    return static_cast<int>(::GetLastError());
}

// An event for one overlapped operation, closed when the operation is done.
class PendingOperation {
public:
    PendingOperation() { m_overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~PendingOperation() {
        if (m_overlapped.hEvent)
            ::CloseHandle(m_overlapped.hEvent);
    }
    PendingOperation(const PendingOperation&) = delete;
    PendingOperation& operator=(const PendingOperation&) = delete;

    OVERLAPPED* get() { return m_overlapped.hEvent ? &m_overlapped : nullptr; }

    // Waits for the operation started with started as its answer; the bytes it moved, or -1.
    qint64 finish(HANDLE pipe, BOOL started) {
        if (!started && ::GetLastError() != ERROR_IO_PENDING)
            return -1;
        DWORD moved = 0;
        if (!::GetOverlappedResult(pipe, &m_overlapped, &moved, TRUE))
            return -1;
        return moved;
    }

private:
    OVERLAPPED m_overlapped{};
};

// Reads what the pipe holds, up to size bytes, waiting for at least one; -1 when the other end
// has closed or the pipe failed.
qint64 ReadPipe(HANDLE pipe, char* into, DWORD size) {
    PendingOperation read;
    if (!read.get())
        return -1;
    return read.finish(pipe, ::ReadFile(pipe, into, size, nullptr, read.get()));
}

// 0, or the system's error number.
int WritePipe(HANDLE pipe, const QByteArray& bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        PendingOperation write;
        if (!write.get())
            return LastError();
        const auto left = static_cast<DWORD>(bytes.size() - written);
        const qint64 count = write.finish(
            pipe, ::WriteFile(pipe, bytes.constData() + written, left, nullptr, write.get()));
        if (count <= 0)
            return LastError();
        written += count;
    }
    return 0;
}

// What has come on one end and not been read: the bytes of the packets, a packet's start when
// it came in part, and the handles passed along, each at the position of its first byte.
struct Incoming {
    QByteArray header;
    qint64 packetLeft = 0;
    QByteArray bytes;
    qint64 taken = 0;
    std::deque<std::pair<qint64, SystemHandle>> handles;

    void add(const char* data, qint64 size) {
        while (size > 0) {
            if (packetLeft == 0) {
                const qint64 part = std::min<qint64>(HeaderBytes - header.size(), size);
                header.append(data, part);
                data += part;
                size -= part;
                if (header.size() < HeaderBytes)
                    return;
                const auto handle = qFromLittleEndian<qint64>(header.constData());
                packetLeft = qFromLittleEndian<quint32>(header.constData() + 8);
                header.clear();
                if (handle != NoHandle)
                    handles.emplace_back(taken + bytes.size(), handle);
                continue;
            }
            const qint64 part = std::min(packetLeft, size);
            bytes.append(data, part);
            data += part;
            size -= part;
            packetLeft -= part;
        }
    }

    // The first count bytes, with the last handle passed along with them; any earlier one is
    // closed, as a socket's receiver keeps only the last descriptor of a read.
    Received take(qsizetype count) {
        Received received;
        received.bytes = bytes.left(count);
        bytes.remove(0, count);
        taken += received.bytes.size();
        while (!handles.empty() && handles.front().first < taken) {
            CloseSystemHandle(received.handle);
            received.handle = handles.front().second;
            handles.pop_front();
        }
        return received;
    }

    void discard() {
        for (const auto& [position, handle] : handles)
            CloseSystemHandle(handle);
        handles.clear();
    }
};

std::mutex IncomingLock;

std::map<SystemHandle, Incoming>& IncomingByChannel() {
    static std::map<SystemHandle, Incoming> incoming;
    return incoming;
}

void AddIncoming(SystemHandle channel, const char* data, qint64 size) {
    const std::lock_guard hold(IncomingLock);
    IncomingByChannel()[channel].add(data, size);
}

QAtomicInteger<quint64> ChannelsMade;
} // namespace

SystemHandle StandardInputHandle() {
    return reinterpret_cast<SystemHandle>(::GetStdHandle(STD_INPUT_HANDLE));
}

ChannelPair OpenChannelPair() {
    // A name nobody can guess, and the one instance the pipe may have, so that no other program
    // can take our end's place.
    const QString name =
        QStringLiteral("\\\\.\\pipe\\program-channel-%1-%2-%3")
            .arg(::GetCurrentProcessId())
            .arg(ChannelsMade.fetchAndAddRelaxed(1))
            .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const auto* wide = reinterpret_cast<const wchar_t*>(name.utf16());
    const HANDLE ours = ::CreateNamedPipeW(
        wide, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
        PipeBufferBytes, PipeBufferBytes, 0, nullptr);
    if (ours == INVALID_HANDLE_VALUE)
        return {NoHandle, NoHandle, LastError()};
    const HANDLE theirs = ::CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (theirs == INVALID_HANDLE_VALUE) {
        const int error = LastError();
        ::CloseHandle(ours);
        return {NoHandle, NoHandle, error};
    }
    return {reinterpret_cast<SystemHandle>(ours), reinterpret_cast<SystemHandle>(theirs), 0};
}

int SendOnChannel(SystemHandle channel, const QByteArray& bytes, SystemHandle handle,
                  const ChildProcess* receiver) {
    const HANDLE process =
        receiver ? reinterpret_cast<HANDLE>(receiver->endHandle()) : ::GetCurrentProcess();
    HANDLE copy = nullptr;
    if (handle != NoHandle && !::DuplicateHandle(::GetCurrentProcess(), Native(handle), process,
                                                 &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return LastError();
    QByteArray packet(HeaderBytes, Qt::Uninitialized);
    qToLittleEndian<qint64>(copy ? reinterpret_cast<qint64>(copy) : NoHandle, packet.data());
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), packet.data() + 8);
    packet += bytes;
    const int error = WritePipe(Native(channel), packet);
    // The copy never reached the receiver: it is closed in the receiver's process.
    if (error != 0 && copy)
        ::DuplicateHandle(process, copy, nullptr, nullptr, 0, FALSE, DUPLICATE_CLOSE_SOURCE);
    return error;
}

Received ReceiveFromChannel(SystemHandle channel, qsizetype count) {
    char chunk[16384];
    for (;;) {
        {
            const std::lock_guard hold(IncomingLock);
            Incoming& incoming = IncomingByChannel()[channel];
            if (incoming.bytes.size() >= count)
                return incoming.take(count);
        }
        const qint64 read = ReadPipe(Native(channel), chunk, sizeof chunk);
        if (read <= 0)
            return {};
        AddIncoming(channel, chunk, read);
    }
}

QByteArray ReadArrived(SystemHandle channel, bool& ended) {
    char chunk[16384];
    for (;;) {
        DWORD waiting = 0;
        if (!::PeekNamedPipe(Native(channel), nullptr, 0, nullptr, &waiting, nullptr)) {
            ended = true;
            break;
        }
        if (waiting == 0)
            break;
        const qint64 read =
            ReadPipe(Native(channel), chunk, std::min<DWORD>(waiting, sizeof chunk));
        if (read <= 0) {
            ended = true;
            break;
        }
        AddIncoming(channel, chunk, read);
    }
    const std::lock_guard hold(IncomingLock);
    Incoming& incoming = IncomingByChannel()[channel];
    const Received arrived = incoming.take(incoming.bytes.size());
    // Handles are only ever sent to be received with a count.
    CloseSystemHandle(arrived.handle);
    return arrived.bytes;
}

void CloseChannel(SystemHandle channel) {
    {
        const std::lock_guard hold(IncomingLock);
        const auto found = IncomingByChannel().find(channel);
        if (found != IncomingByChannel().end()) {
            found->second.discard();
            IncomingByChannel().erase(found);
        }
    }
    CloseSystemHandle(channel);
}
