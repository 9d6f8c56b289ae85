#pragma once

#include "convert/batch/file_end.h"

#include <QList>
#include <QString>
#include <QStringList>

struct FailedFile {
    QString source;
    QString reason;
};

// What a batch has to tell at its end, beyond the files that simply converted.
struct BatchReport {
    // Files given to the encoder or refused, not counting repeated entries.
    int handled = 0;
    QList<FailedFile> failed;
    // Converted, but the output holds no sound although the source has a sound track.
    QStringList withoutSound;
    // Converted, but the output holds much less sound than the source.
    QStringList soundCut;
    // Converted, but sound and picture are out of step.
    QStringList outOfStep;
    // Converted with fewer picture frames than the source lists: "path: kept 152 of 250 picture
    // frames: the source is cut short or damaged".
    QStringList framesShort;
    // Converted, with what the AVI cannot hold of the source: "path: note; note".
    QStringList withNotes;
    // Later entries of a source that an earlier entry converted.
    QStringList repeated;
    // Later entries of a source that an earlier entry failed with.
    QStringList repeatedFailed;

    // Adds what one entry's end has to tell.
    void add(const FileEnd& end);
};

// The closing message: "Done." alone when every handled file converted with its sound;
// otherwise each kind of file follows under its own heading, by full path, at most
// MaxListedFiles of each.
inline constexpr int MaxListedFiles = 20;
QString BatchEndMessage(const BatchReport& report);
