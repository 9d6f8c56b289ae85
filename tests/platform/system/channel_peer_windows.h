#pragma once

#include "platform/system/captured_output.h"
#include "platform/system/message_channel.h"
#include "platform/system/process_launcher.h"

#include <QCoreApplication>
#include <QStringList>
#include <utility>

// For each 4 bytes that come on channel, writes "got:" and them into the handle sent along with
// them and answers "done" on the channel, until the channel ends; the exit code.
inline int EchoOnChannel(SystemHandle channel) {
    for (;;) {
        const Received command = ReceiveFromChannel(channel, 4);
        if (command.bytes.isEmpty())
            return 0;
        if (command.handle == NoHandle)
            return 3;
        WriteToCapture(command.handle, "got:" + command.bytes);
        CloseSystemHandle(command.handle);
        if (SendOnChannel(channel, "done\n") != 0)
            return 4;
    }
}

// channel_peer.exe, built beside the tests.
inline QString PeerProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/channel_peer.exe");
}

// channel_peer.exe in its echo mode at the other end of a new channel, whose end stays with the
// test; process is empty when the start failed.
struct EchoPeer {
    StartResult started;
    SystemHandle channel = NoHandle;

    EchoPeer() {
        const ChannelPair pair = OpenChannelPair();
        if (pair.error != 0)
            return;
        started =
            ChildProcess::start(PeerProgram(), {QStringLiteral("echo")}, {.input = pair.theirs});
        CloseChannel(pair.theirs);
        channel = pair.ours;
    }
    ~EchoPeer() { CloseChannel(channel); }
    EchoPeer(const EchoPeer&) = delete;
    EchoPeer& operator=(const EchoPeer&) = delete;

    // Closing the channel ends the peer.
    void end() { CloseChannel(std::exchange(channel, NoHandle)); }
};
