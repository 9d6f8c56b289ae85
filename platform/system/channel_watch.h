#pragma once

#include "platform/system/system_handle.h"

#include <functional>
#include <memory>

// Calls arrived, on the thread that made the watch and from its event loop, whenever something
// has come on a channel end or its other end has closed, for as long as the watch lives;
// ReadArrived then takes what came. arrived may destroy the watch.
class ChannelWatch {
public:
    ChannelWatch(SystemHandle channel, std::function<void()> arrived);
    ~ChannelWatch();
    ChannelWatch(const ChannelWatch&) = delete;
    ChannelWatch& operator=(const ChannelWatch&) = delete;

private:
    struct Watching;
    std::unique_ptr<Watching> m_watching;
};
