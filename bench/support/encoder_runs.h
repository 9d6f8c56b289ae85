#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Pieces that the benchmarks of the conversion share.

// One encoder command, started and waited for as plainly as the system allows: the yardstick
// the program's own runs are measured against. True when it ended well.
bool RunDirect(const QString& program, const QStringList& arguments);
// The same commands of one program, up to jobs of them at once, each next one started as soon as
// one ends, as xargs -P does: the yardstick for conversions side by side. True when all ended
// well. Waits for any child of this process, so none other may be running.
bool RunDirectSideBySide(const QString& program, const QList<QStringList>& commands, int jobs);
// Count small MP4 files made in folder (clip01.mp4, ...); none when ffmpeg failed.
QStringList MakeClips(const QString& folder, int count);
// Empties a folder of outputs between runs.
void RemoveOutputs(const QString& out);
// This process's own processor time so far, in milliseconds.
double OwnCpuMs();
