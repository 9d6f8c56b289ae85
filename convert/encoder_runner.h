#pragma once

#include <QString>
#include <QStringList>
#include <chrono>

class ProgressSink;
struct ProcessStatus;

// How one run of the encoder ended.
struct RunOutcome {
    enum class Kind {
        NotStarted, // detail is the system's error number
        Exited,     // detail is the exit code
        Signalled,  // detail is the signal that ended it
        Unknown     // it ended, but its status could not be read
    };
    Kind kind = Kind::Unknown;
    int detail = 0;
    // One number for every outcome: the exit code; 128 + signal for a signalled end; the error
    // number plus StartFailureBase when the start failed.
    int result = 0;

    static constexpr int StartFailureBase = -2147221504;
};

// The outcome of a program that could not be started, the system's error number given.
RunOutcome StartFailureOutcome(int error);
// The outcome of a program whose status has been read.
RunOutcome OutcomeOf(const ProcessStatus& status);

// One run of a program, and how its wait shows.
struct RunRequest {
    QString program;
    QStringList arguments;
    // Where the wait shows; nothing shows without one. From the fiftieth poll on the caption
    // counts the polls and the position creeps on from startPosition, as befits the itemCount
    // files of the batch; at the end the caption returns to baseText.
    ProgressSink* progress = nullptr;
    QString baseText;
    int startPosition = 0;
    int itemCount = 1;
    std::chrono::milliseconds pollInterval{100};
};

// Starts the program and waits until it has ended, without a time limit, handling window
// events all the while. The program is never stopped from here. Failures after the start (such
// as itemCount 0) leave by exception; the program then runs on by itself.
RunOutcome RunAndWait(const RunRequest& request);
