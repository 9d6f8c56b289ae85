#pragma once

#include "platform/system/system_handle.h"

#include <QByteArray>

class ChildProcess;

// What a copy started with a channel as its standard input reads that channel on.
SystemHandle StandardInputHandle();

// Two connected ends of a channel that carries bytes both ways, neither inherited by another
// program unless given to it; error is the system's error number when they could not be made.
struct ChannelPair {
    SystemHandle ours = NoHandle;
    SystemHandle theirs = NoHandle;
    int error = 0;
};
ChannelPair OpenChannelPair();

// Sends all of bytes, with handle (when not NoHandle) passed along with the first of them to
// receiver, the program at the channel's other end (this program when there is none); the
// receiver gets a handle of its own. Blocks until sent. Answers 0, or the system's error number,
// as when the other end is gone.
int SendOnChannel(SystemHandle channel, const QByteArray& bytes, SystemHandle handle = NoHandle,
                  const ChildProcess* receiver = nullptr);

// Exactly count bytes, waiting for them, with the handle sent along with them (or NoHandle);
// bytes is empty when the other end closed first or the channel failed.
struct Received {
    QByteArray bytes;
    SystemHandle handle = NoHandle;
};
Received ReceiveFromChannel(SystemHandle channel, qsizetype count);

// What has arrived, without waiting; ended is set once the other end has closed.
QByteArray ReadArrived(SystemHandle channel, bool& ended);

// Closes an end of a channel, and lets go of whatever came on it and was not read.
void CloseChannel(SystemHandle channel);
