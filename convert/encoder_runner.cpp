#include "convert/encoder_runner.h"

#include "app/caption_progress_bar.h"
#include "convert/runner_rules.h"
#include "platform/process_launcher.h"

#include <QCoreApplication>
#include <cstdint>

namespace {
constexpr int PollInterval = 100; // milliseconds

void PumpEvents() {
    QCoreApplication::processEvents();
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
} // namespace

RunOutcome RunAndWait(const QString& program, const QStringList& arguments,
                      std::optional<int> windowStyle, CaptionProgressBar* bar,
                      const QString& baseText, int startPosition, int itemCount) {
    const int style = NormaliseWindowStyle(windowStyle);
    StartResult started = ChildProcess::start(program, arguments, style);
    if (!started.process)
        return {RunOutcome::Kind::NotStarted, started.error,
                started.error + RunOutcome::StartFailureBase};

    ChildProcess& child = *started.process;
    ProcessStatus status;
    std::int64_t poll = 0;
    do {
        status = child.readStatus();
        PumpEvents();
        child.pause(PollInterval);
        if (bar) {
            PumpEvents();
            ++poll;
            if (poll >= FirstWaitCaptionPoll) {
                PumpEvents();
                bar->setCaption(WaitCaption(baseText, poll));
                if (PollMovesPosition(poll))
                    bar->setPosition(CreepingPosition(startPosition, itemCount, poll));
                PumpEvents();
            }
            PumpEvents();
        }
        PumpEvents();
    } while (status.running());

    started.process.reset();
    if (bar)
        bar->setCaption(ClosingCaption(baseText));
    return OutcomeOf(status);
}
