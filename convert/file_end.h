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
};
