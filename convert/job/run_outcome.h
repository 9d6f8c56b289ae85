#pragma once

struct ProcessStatus;

// How one run of a program (the encoder, the sound decoder) ended.
struct RunOutcome {
    enum class Kind {
        NotStarted, // detail is the system's error number
        Exited,     // detail is the exit code
        Signalled,  // detail is the signal that ended it
        Unknown     // it ended, but its status could not be read
    };
    Kind kind = Kind::Unknown;
    int detail = 0;

    bool endedWell() const { return kind == Kind::Exited && detail == 0; }
};

// The outcome of a program that could not be started, the system's error number given.
RunOutcome StartFailureOutcome(int error);
// The outcome of a program whose status has been read.
RunOutcome OutcomeOf(const ProcessStatus& status);
