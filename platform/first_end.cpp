#include "platform/first_end.h"

#include "platform/process_launcher.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <thread>

namespace {
// Without end descriptors from the system, the status is read this often instead.
constexpr std::chrono::milliseconds StatusPollInterval{20};
} // namespace

void WaitForFirstEnd(ChildProcess& one, ChildProcess& other) {
    while (one.readStatus().running() && other.readStatus().running()) {
        if (one.endDescriptor() < 0 || other.endDescriptor() < 0) {
            std::this_thread::sleep_for(StatusPollInterval);
            continue;
        }
        pollfd ends[2] = {{one.endDescriptor(), POLLIN, 0}, {other.endDescriptor(), POLLIN, 0}};
        while (::poll(ends, 2, -1) < 0 && errno == EINTR) {
        }
    }
}
