/*
 * Shows a long encoder wait on a progress display. The caption and position read at construction
 * are the base, each poll is counted, later polls rewrite the caption and move the position on,
 * and end sets the closing caption.
 */
#include "convert/encoder_wait.h"

#include "convert/progress_sink.h"
#include "convert/runner_rules.h"

EncoderWait::EncoderWait(ProgressSink& progress, int itemCount)
    : m_progress(progress), m_baseText(progress.caption()), m_startPosition(progress.position()),
      m_itemCount(itemCount) {}

void EncoderWait::poll() {
    ++m_polls;
    // Polls before FirstWaitCaptionPoll change nothing, so a short run leaves the display as it
    // was.
    if (m_polls < FirstWaitCaptionPoll)
        return;
    m_progress.setCaption(WaitCaption(m_baseText, m_polls));
    if (PollMovesPosition(m_polls))
        m_progress.setPosition(CreepingPosition(m_startPosition, m_itemCount, m_polls));
}

void EncoderWait::end() {
    m_progress.setCaption(ClosingCaption(m_baseText));
}
