/*
 * Linux side of the standard streams: raw descriptor calls with no C stdio buffering, a loop that
 * writes every byte or reports why not, and terminal queries on descriptor 1.
 */
#include "platform/system/standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

void HoldStandardDescriptors() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Only a descriptor that is reported closed with EBADF is replaced; an open one, or one
        // giving another error, is left alone.
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held =
            ::open("/dev/null", (descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        // The lowest free number is this one, as the ones below it are open by now.
        if (held > descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
    }
}

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

std::optional<int> StandardOutputColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return std::nullopt;
    return int(size.ws_col);
}

namespace {
QString WriteAll(int descriptor, QByteArrayView bytes) {
    // write may take fewer bytes than asked, so the loop resumes at done until all are out.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count =
            ::write(descriptor, bytes.data() + done, std::size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so it is reported as EIO.
        if (count <= 0)
            return QString::fromLocal8Bit(std::strerror(count < 0 ? errno : EIO));
        done += count;
    }
    return {};
}
} // namespace

QString WriteToStandardOutput(QByteArrayView bytes) {
    return WriteAll(STDOUT_FILENO, bytes);
}

QString WriteToStandardError(QByteArrayView bytes) {
    return WriteAll(STDERR_FILENO, bytes);
}

void KeepRunningWhenOutputCloses() {
    std::signal(SIGPIPE, SIG_IGN);
}

// A program started from a terminal has it as its standard output already.
void UseStartingConsole() {}
