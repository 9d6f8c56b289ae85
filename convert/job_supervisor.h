#pragma once

#include "convert/job_command.h"

#include <QStringList>

// The supervisor of one file's job, in a process of its own: runs the command to its end and
// answers its report. Interrupts, hang-ups and the end of the program that started it do not
// stop it.
QByteArray SuperviseJob(const JobCommand& command);

// The job itself: the sound decoder when asked, beside the encoder that reads what it decodes
// (or before it, where no pipe can stand beside the output), then the check of what the encoder
// wrote, which takes the final name when whole and is removed otherwise. When the sound cannot
// be decoded the encoder runs alone on the source. The sound's pipe or file is removed at the
// end.
JobReport RunJob(const JobCommand& command);

// Checks the file the encoder wrote at partial: Whole only for a whole AVI.
WrittenFile CheckWritten(const QString& partial, int& readError);
