#pragma once

#include <QString>

// Where a job writes before its file is known to be whole: a new folder beside the output, named
// after it so that a person sees what it is, as in "clip.avi.k3Xz9q.part", that nobody else can
// write in. The encoder makes its file in it under the output's own name (or "output.avi", where
// the Windows encoder could not read that name from its command line), and only a whole file is
// moved out to the output's name, so a cut file never stands under it. The files that go with the
// output while it is made, such as its decoded sound, are made in it too.
//
// The encoder makes its file new rather than writing over an empty one of ours: ext4 writes a
// file that was cut to nothing out to the disk as it is closed, which holds up the end of every
// encoder by as long as that takes.
struct PartialOutput {
    // Empty text when no folder could be made.
    QString folder;
    // Where the encoder writes, in folder.
    QString path;
    // The system's error number when no folder could be made.
    int error = 0;
};
PartialOutput CreatePartialOutput(const QString& output);
// The path of a file of the job's own, under name in its partial folder.
QString FileInPartialFolder(const QString& folder, const QString& name);

// The path beside output of what goes with it: output's name, shortened where the whole would
// not fit in a file name, then "." and the marker. Any output name the encoder could write thus
// has one.
QString PartialName(const QString& output, const QString& marker);
