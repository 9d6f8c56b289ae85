/*
 * Watches the channel with a read socket notifier owned by the watch, so destroying the watch
 * drops the notifier and its connection together.
 */
#include "platform/system/channel_watch.h"

#include <QSocketNotifier>

struct ChannelWatch::Watching {
    QSocketNotifier notifier;

    explicit Watching(SystemHandle channel) : notifier(channel, QSocketNotifier::Read) {}
};

ChannelWatch::ChannelWatch(SystemHandle channel, std::function<void()> arrived)
    : m_watching(std::make_unique<Watching>(channel)) {
    // The notifier is the connection's context, so arrived is never called once the watch is gone.
    QObject::connect(&m_watching->notifier, &QSocketNotifier::activated, &m_watching->notifier,
                     [arrived = std::move(arrived)] { arrived(); });
}

ChannelWatch::~ChannelWatch() = default;
