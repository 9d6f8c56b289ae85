#include "platform/system/channel_watch.h"

#include <QWinEventNotifier>
#include <windows.h>

// A read of no bytes on a pipe ends once there is something to read or the other end has
// closed, and takes nothing: the watch keeps one waiting, and the event that ends it wakes the
// event loop.
struct ChannelWatch::Watching {
    HANDLE channel;
    OVERLAPPED waiting{};
    bool pending = false;
    QWinEventNotifier notifier;
    std::function<void()> arrived;
    // Cleared as the watch goes, which arrived may do.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    Watching(SystemHandle handle, std::function<void()> call)
        : channel(reinterpret_cast<HANDLE>(handle)),
          notifier((waiting.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr))),
          arrived(std::move(call)) {}

    ~Watching() {
        *alive = false;
        if (pending) {
            ::CancelIoEx(channel, &waiting);
            DWORD none = 0;
            ::GetOverlappedResult(channel, &waiting, &none, TRUE);
        }
        ::CloseHandle(waiting.hEvent);
    }

    void wait() {
        ::ResetEvent(waiting.hEvent);
        char nothing = 0;
        pending = ::ReadFile(channel, &nothing, 0, nullptr, &waiting) ||
                  ::GetLastError() == ERROR_IO_PENDING;
        // The other end is gone already: that is told as anything else that comes.
        if (!pending)
            ::SetEvent(waiting.hEvent);
    }

    void ended() {
        if (pending) {
            DWORD none = 0;
            ::GetOverlappedResult(channel, &waiting, &none, FALSE);
            pending = false;
        }
        const std::shared_ptr<bool> stillAlive = alive;
        arrived();
        if (*stillAlive)
            wait();
    }
};

ChannelWatch::ChannelWatch(SystemHandle channel, std::function<void()> arrived)
    : m_watching(std::make_unique<Watching>(channel, std::move(arrived))) {
    Watching* watching = m_watching.get();
    QObject::connect(&watching->notifier, &QWinEventNotifier::activated, &watching->notifier,
                     [watching] { watching->ended(); });
    watching->wait();
}

ChannelWatch::~ChannelWatch() = default;
