/*
 * Carries bytes and descriptors over a connected pair of local stream sockets. OpenChannelPair
 * makes both ends, and SendOnChannel writes all the bytes, attaching a descriptor to the first
 * sendmsg only. ReceiveFromChannel blocks until exactly count bytes have come and keeps the last
 * descriptor that came with them, while ReadArrived drains what is queued without blocking.
 * CloseChannel closes one end.
 */
#include "platform/system/message_channel.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

SystemHandle StandardInputHandle() {
    return STDIN_FILENO;
}

ChannelPair OpenChannelPair() {
    int ends[2];
    // SOCK_CLOEXEC keeps both ends out of programs this one starts; on failure both ends are -1
    // and errno is the error.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return {-1, -1, errno};
    return {ends[0], ends[1], 0};
}

// The descriptor travels with the bytes and the system gives the receiver its own copy.
int SendOnChannel(SystemHandle channel, const QByteArray& bytes, SystemHandle handle,
                  const ChildProcess*) {
    const int descriptor = static_cast<int>(handle);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        iovec piece{const_cast<char*>(bytes.constData() + sent),
                    static_cast<size_t>(bytes.size() - sent)};
        msghdr message{};
        message.msg_iov = &piece;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        // Only the first sendmsg carries the descriptor: if 10 bytes go out as 6 then 4, the
        // second call sends bytes alone, so the receiver gets one copy.
        if (sent == 0 && descriptor >= 0) {
            std::memset(control, 0, sizeof control);
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
        }
        // No signal when the other end is gone: that is an answer, not a reason to end.
        const ssize_t count = ::sendmsg(static_cast<int>(channel), &message, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        sent += count;
    }
    return 0;
}

Received ReceiveFromChannel(SystemHandle channel, qsizetype count) {
    Received received;
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < count) {
        iovec piece{bytes.data() + got, static_cast<size_t>(count - got)};
        msghdr message{};
        message.msg_iov = &piece;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // MSG_CMSG_CLOEXEC marks a received descriptor close-on-exec at once.
        const ssize_t read = ::recvmsg(static_cast<int>(channel), &message, MSG_CMSG_CLOEXEC);
        if (read < 0 && errno == EINTR)
            continue;
        // End of stream (0) or an error before count bytes leaves a partial message, so any
        // descriptor already taken is closed and an empty result is returned.
        if (read <= 0) {
            CloseSystemHandle(received.handle);
            return {};
        }
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
                int descriptor = -1;
                std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
                // A later descriptor replaces an earlier one, which is closed so that it does not
                // leak.
                CloseSystemHandle(received.handle);
                received.handle = descriptor;
            }
        }
        got += read;
    }
    received.bytes = bytes;
    return received;
}

QByteArray ReadArrived(SystemHandle channel, bool& ended) {
    QByteArray arrived;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::recv(static_cast<int>(channel), chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            arrived.append(chunk, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // EAGAIN or EWOULDBLOCK only mean nothing more is queued; 0 is a closed peer, and any
        // other error also counts as ended.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            ended = true;
        return arrived;
    }
}

void CloseChannel(SystemHandle channel) {
    CloseSystemHandle(channel);
}
