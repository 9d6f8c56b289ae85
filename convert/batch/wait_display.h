#pragma once

#include <QString>
#include <chrono>
#include <cstdint>

class ProgressSink;

// How the wait for one file's encoder shows on the bar. The wait is told of each poll (every
// PollInterval while the encoder runs) and of its end; it never waits itself, so the window's
// own event loop goes on between polls. From the fiftieth poll on the caption counts the polls
// and the position creeps on from where it stood, as befits the file's share of the batch; at
// the end the caption returns to what it was.
class WaitDisplay {
public:
    static constexpr std::chrono::milliseconds PollInterval{100};

    // progress is where the wait shows; its caption and position as they stand now are the
    // base text and start position. itemCount is the number of files in the batch.
    WaitDisplay(ProgressSink& progress, int itemCount);

    // One more poll has passed. Throws AppError when the position cannot be worked out (an item
    // count of 0); the encoder is not affected.
    void poll();
    // The encoder has ended: the caption returns to the base text.
    void end();

private:
    ProgressSink& m_progress;
    QString m_baseText;
    int m_startPosition;
    int m_itemCount;
    std::int64_t m_polls = 0;
};
