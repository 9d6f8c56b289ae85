#pragma once

#include <QByteArray>

// The descriptor a copy started with a channel as its input reads that channel on.
constexpr int StandardInputDescriptor = 0;

// Two connected ends of a local stream socket, both closed on running another program; error
// is the system's error number when they could not be made.
struct ChannelPair {
    int ours = -1;
    int theirs = -1;
    int error = 0;
};
ChannelPair OpenChannelPair();

// Sends all of bytes, with descriptor (when not -1) passed along with the first of them;
// blocks until sent. Answers 0, or the system's error number, as when the other end is gone.
int SendOnChannel(int channel, const QByteArray& bytes, int descriptor = -1);

// Exactly count bytes, waiting for them, with the descriptor sent along with them (or -1);
// bytes is empty when the other end closed first or the channel failed.
struct Received {
    QByteArray bytes;
    int descriptor = -1;
};
Received ReceiveFromChannel(int channel, qsizetype count);

// What has arrived, without waiting; ended is set once the other end has closed.
QByteArray ReadArrived(int channel, bool& ended);

void CloseDescriptor(int descriptor);
