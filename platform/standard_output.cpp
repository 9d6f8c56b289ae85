/*
 * Writes to and asks about descriptor 1, the standard output this process already has.
 */
#include "platform/standard_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

bool StandardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

std::optional<int> StandardOutputColumns() {
    winsize size{};
    // The ioctl fails when standard output is not a terminal, as with a file or a pipe.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0)
        return std::nullopt;
    return int(size.ws_col);
}

QString WriteToStandardOutput(QByteArrayView bytes) {
    // write may take only part of the bytes, so the loop carries on from where it stopped.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t count =
            ::write(STDOUT_FILENO, bytes.data() + done, std::size_t(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO; any error comes back as its text, and success
        // as an empty string.
        if (count <= 0)
            return QString::fromLocal8Bit(std::strerror(count < 0 ? errno : EIO));
        done += count;
    }
    return {};
}

void KeepRunningWhenOutputCloses() {
    // With SIGPIPE ignored, writing to a closed pipe fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

// A program started from a terminal has it as its standard output already.
void UseStartingConsole() {}
