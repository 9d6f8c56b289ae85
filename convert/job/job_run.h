#pragma once

#include "convert/job/job_command.h"
#include "convert/media/avi_file.h"
#include "platform/system/system_handle.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

// One file's job, run in the job server: the sound decoder when asked, beside the encoder that
// reads what it decodes (or before it, where no pipe can stand beside the output), then the
// check of what the encoder wrote, which takes the final name when whole and is removed
// otherwise. When the sound cannot be decoded the encoder runs alone on the source. The sound's
// pipe or file is removed at the end. The encoder's output goes to output when the command
// shares it.
JobReport RunJob(const JobCommand& command, SystemHandle output = NoHandle);

// Tells whether another job runs beside this one, whose end gives back the processes, memory
// and open files it holds.
using OthersRunning = std::function<bool()>;
// RunJob, save that a start which lacks processes, memory or open files while others run gives
// up at once: nothing then, and the job has removed what it made, to be tried again once
// another job has ended. Alone, such a start is tried again for a while, as in RunJob.
std::optional<JobReport> TryJob(const JobCommand& command, SystemHandle output,
                                const OthersRunning& others);

// How a job waits before trying again what failed for want of processes, memory or open files.
using RetryPause = std::function<void(std::chrono::milliseconds)>;
void SleepFor(std::chrono::milliseconds pause);

// Checks the file the encoder wrote at partial: Whole only for a whole AVI. Opening it is tried
// again, after pause, while the open files run short: the other jobs give theirs back. The
// chunks in walked were found whole as the encoder wrote them and are not walked again. A
// whole file's picture frames go to pictureFrames.
WrittenFile CheckWritten(const QString& partial, int& readError, const RetryPause& pause = SleepFor,
                         const MovieWalked& walked = {}, int* pictureFrames = nullptr);
