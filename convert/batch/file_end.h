#pragma once

#include <QString>
#include <QStringList>

// How one entry of a batch ended.
struct FileEnd {
    enum class Kind {
        Converted,
        Failed,
        // An entry of a source that an earlier entry converted or failed with; told for every such
        // entry.
        Repeated,
        // Not converted again: its output already stood whole and up to date.
        Skipped
    };
    Kind kind = Kind::Failed;
    QString source;
    QString output;
    QString reason;
    // Converted or skipped, but the output holds no sound although the source has a sound track.
    bool withoutSound = false;
    // How long its encoder ran; 0 for an entry decided without one.
    double seconds = 0;
    // Converted, but the output holds much less sound than the source: its sound is damaged,
    // or starts after the picture has ended.
    bool soundCut = false;
    // Converted, but the source's sound and picture start apart, or its frames stand unevenly
    // apart, and nothing could line them up: the output's sound is out of step with its picture.
    bool outOfStep = false;
    // Converted or skipped: what the output cannot hold of the source, each a phrase such as
    // "kept the first of 2 sound tracks".
    QStringList notes = {};
    // Repeated: the earlier entry failed with its source, which was not tried again.
    bool earlierFailed = false;
    // Converted, but the output holds fewer picture frames than the source lists: how many it
    // holds, of how many listed; -1 when it holds them all. The source itself lacks them (a
    // download cut short), or else the encoder dropped them to keep its sound in step.
    qint64 framesKept = -1;
    qint64 framesListed = 0;
    bool framesMissingInSource = false;

    // The phrase that tells the picture frames kept, or empty text when it holds them all.
    QString framesNote() const {
        if (framesKept < 0)
            return {};
        return QStringLiteral("kept %1 of %2 picture frames: %3")
            .arg(framesKept)
            .arg(framesListed)
            .arg(framesMissingInSource
                     ? QStringLiteral("the source is cut short or damaged")
                     : QStringLiteral("the encoder dropped the others to keep the sound in step"));
    }
    // Every note told with the output, the frames kept first.
    QStringList allNotes() const {
        QStringList all = notes;
        if (const QString frames = framesNote(); !frames.isEmpty())
            all.prepend(frames);
        return all;
    }
};
