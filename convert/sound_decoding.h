#pragma once

#include "convert/conversion_plan.h"
#include "convert/encoder_runner.h"
#include "convert/partial_output.h"

#include <QString>
#include <QStringList>
#include <functional>

// Runs a program with its arguments to its end.
using RunToEnd = std::function<RunOutcome(const QString& program, const QStringList& arguments)>;

// Decodes the sound of source as the plan says, with the sound decoder run by run, into a new
// file beside output, and answers that file's path. When no file can be made there or the
// decoder does not end well, nothing is left behind, the plan no longer decodes the sound, and
// the answer is empty text: the encoder then converts the file as it would without a decoder.
QString DecodeSound(const QString& source, const QString& output, const QString& decoder,
                    ConversionPlan& plan, const RunToEnd& run);

// A new, empty file beside output for its decoded sound, as "clip.avi.k3Xz9q.wav".
PartialOutput CreateSoundFile(const QString& output);
// True when the sound decoder ended well and wrote sound into the file at sound.
bool SoundDecodedWell(const RunOutcome& outcome, const QString& sound);

// Removes a file of decoded sound once its encoder has ended; nothing for empty text.
void RemoveSoundFile(const QString& sound);
