#pragma once

#include "common/path_helpers.h"
#include "convert/media/conversion_plan.h"

#include <QString>
#include <QStringList>

// How the encoder is found and what it is told.

// The encoder in the program folder.
QString EncoderPath(const QString& programFolder, PathStyle style = NativePathStyle);
// True when the encoder is a file that can be run.
bool CanRunEncoder(const QString& encoderPath);
// The encoder's arguments: audio to PCM, video copied, with options, from source to output.
QStringList EncoderArguments(const QString& source, const QString& output,
                             const QStringList& options = {});
// A path as an operand that no program can take for an option or for anything but a file.
QString AsFileOperand(const QString& path);
// The encoder's arguments for a planned conversion; soundFile is the decoded sound, or empty
// text when there is none (the plan did not decode it, or the decoding failed); framesFile the
// picture copied at the plan's frame rate, or empty text. For a plan that changes nothing they
// are EncoderArguments' own.
QStringList PlannedEncoderArguments(const QString& source, const QString& output,
                                    const ConversionPlan& plan, const QString& soundFile = {},
                                    const QString& framesFile = {});
