/*
 * Waits until either of two children stops running: while either lacks an end descriptor it
 * rereads both statuses every interval, otherwise it blocks in poll until either descriptor is
 * readable.
 */
#include "platform/system/first_end.h"

#include "platform/system/process_launcher.h"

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
        if (one.endHandle() == NoHandle || other.endHandle() == NoHandle) {
            std::this_thread::sleep_for(StatusPollInterval);
            continue;
        }
        pollfd ends[2] = {{static_cast<int>(one.endHandle()), POLLIN, 0},
                          {static_cast<int>(other.endHandle()), POLLIN, 0}};
        // EINTR is retried; any other return goes back to recheck both statuses.
        while (::poll(ends, 2, -1) < 0 && errno == EINTR) {
        }
    }
}
