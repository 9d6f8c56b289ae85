#pragma once

#include <QString>
#include <QStringList>

// The copy of a picture whose frames stand unevenly apart into an AVI of a constant rate, made by
// the sound decoder (ffmpeg) before the encoder reads it: each frame keeps its time, and where
// frames stand further apart than one frame of that rate, empty frames fill the gap, which
// players show as repeats of the last one. The encoder alone would play them one after another.

// The copier's arguments: the source's first picture track, its frames copied unchanged, into
// the AVI at frames, which plays rate frames a second ("25/1"). With wholeMedia, every frame of
// its media is copied, its edit list left aside.
QStringList FrameCopyArguments(const QString& source, const QString& frames, const QString& rate,
                               bool wholeMedia = false);

// Where the picture is copied to, in the job's partial folder.
QString FramesFileIn(const QString& partialFolder);
