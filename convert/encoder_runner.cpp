#include "convert/encoder_runner.h"

#include "convert/progress_sink.h"
#include "convert/runner_rules.h"
#include "platform/event_pump.h"
#include "platform/process_launcher.h"

#include <cstdint>

RunOutcome StartFailureOutcome(int error) {
    return {RunOutcome::Kind::NotStarted, error, error + RunOutcome::StartFailureBase};
}

RunOutcome OutcomeOf(const ProcessStatus& status) {
    switch (status.state) {
    case ProcessStatus::State::Exited:
        return {RunOutcome::Kind::Exited, status.number, status.number};
    case ProcessStatus::State::Signalled:
        return {RunOutcome::Kind::Signalled, status.number, 128 + status.number};
    case ProcessStatus::State::Running:
    case ProcessStatus::State::Unknown:
        break;
    }
    return {RunOutcome::Kind::Unknown, 0, 0};
}

RunOutcome RunAndWait(const RunRequest& request) {
    // In a group of its own, so that a signal meant for the window's group (Ctrl+C or a hang-up
    // at the terminal it was started from) never cuts the encoder's file short.
    StartResult started =
        ChildProcess::start(request.program, request.arguments, {.ownProcessGroup = true});
    if (!started.process)
        return StartFailureOutcome(started.error);

    ChildProcess& child = *started.process;
    ProgressSink* const progress = request.progress;
    ProcessStatus status;
    std::int64_t poll = 0;
    // The window is single-threaded: every handler, a second click or a close among them, runs
    // only when the wait lets events through. So events are let through around each change of
    // the progress display, and the pause between polls handles them as they come.
    do {
        status = child.readStatus();
        PumpEvents();
        child.pause(static_cast<int>(request.pollInterval.count()));
        if (progress) {
            PumpEvents();
            ++poll;
            if (poll >= FirstWaitCaptionPoll) {
                PumpEvents();
                progress->setCaption(WaitCaption(request.baseText, poll));
                if (PollMovesPosition(poll))
                    progress->setPosition(
                        CreepingPosition(request.startPosition, request.itemCount, poll));
                PumpEvents();
            }
            PumpEvents();
        }
        PumpEvents();
    } while (status.running());

    started.process.reset();
    if (progress)
        progress->setCaption(ClosingCaption(request.baseText));
    return OutcomeOf(status);
}
