#pragma once

#include <QString>

// Where an encoder writes before its file is known to be whole: a new, empty file beside the
// output, named after it so that a person sees what it is, as in "clip.avi.k3Xz9q.part". Only a
// whole file is renamed to the output's own name, so a cut file never stands under that name.
struct PartialOutput {
    // Empty text when no file could be made.
    QString path;
    // The system's error number when no file could be made.
    int error = 0;
};
PartialOutput CreatePartialOutput(const QString& output);
// The same with another ending, for a file that goes with the output while it is made, such as
// its decoded sound: "clip.avi.k3Xz9q.wav".
PartialOutput CreatePartialOutput(const QString& output, const QString& ending);

// The name of a file that goes with output: output's name, shortened where the whole would not
// fit in a file name, then "." and the marker. Any output name the encoder could write thus has
// one.
QString PartialName(const QString& output, const QString& marker);
