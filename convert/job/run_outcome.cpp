/*
 * Turns a failed start, or a status already read, into a RunOutcome; an exited or signalled status
 * keeps its number as the detail.
 */
#include "convert/job/run_outcome.h"

#include "platform/system/process_launcher.h"

RunOutcome StartFailureOutcome(int error) {
    return {RunOutcome::Kind::NotStarted, error};
}

RunOutcome OutcomeOf(const ProcessStatus& status) {
    switch (status.state) {
    case ProcessStatus::State::Exited:
        return {RunOutcome::Kind::Exited, status.number};
    case ProcessStatus::State::Signalled:
        return {RunOutcome::Kind::Signalled, status.number};
    // A process still running counts as Unknown with detail 0, so endedWell is false for it.
    case ProcessStatus::State::Running:
    case ProcessStatus::State::Unknown:
        break;
    }
    return {RunOutcome::Kind::Unknown, 0};
}
