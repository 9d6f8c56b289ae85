/*
 * Drives a progress bar from an encoder's poll count, leaving it unchanged until the
 * FirstWaitCaptionPoll-th poll.
 */
#include "convert/batch/wait_display.h"

#include "convert/batch/bar_rules.h"
#include "convert/batch/progress_sink.h"

WaitDisplay::WaitDisplay(ProgressSink& progress, int itemCount)
    : m_progress(progress), m_baseText(progress.caption()), m_startPosition(progress.position()),
      m_itemCount(itemCount) {}

void WaitDisplay::poll() {
    ++m_polls;
    if (m_polls < FirstWaitCaptionPoll)
        return;
    m_progress.setCaption(WaitCaption(m_baseText, m_polls));
    // The caption changes on every counted poll; the position changes only on polls
    // PollMovesPosition picks.
    if (PollMovesPosition(m_polls))
        m_progress.setPosition(CreepingPosition(m_startPosition, m_itemCount, m_polls));
}

void WaitDisplay::end() {
    // The closing caption is derived from the base text saved at construction.
    m_progress.setCaption(ClosingCaption(m_baseText));
}
