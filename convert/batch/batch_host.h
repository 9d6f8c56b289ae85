#pragma once

#include "common/command_context.h"

#include <QString>
#include <QStringList>

class ProgressSink;
struct BatchReport;

// The save option and output folder as they stand at one moment.
struct OutputChoice {
    // "Save results to this folder", with the folder's text.
    bool toFolder = false;
    // "Save results in folder of original file".
    bool besideSource = false;
    QString folderText;
};

// What a conversion batch needs from the front end that runs it.
class BatchHost : public BusySign {
public:
    // The listed files as they stand now: read afresh at each use, since entries may be removed
    // while the batch waits for an encoder.
    virtual const QStringList& listedFiles() const = 0;
    // Changes with every change of the listed files, so that what is derived from them can tell
    // when to derive it again.
    virtual quint64 listRevision() const = 0;
    // Read afresh for each file, so that a change during the batch applies from the next file.
    virtual OutputChoice outputChoice() const = 0;
    // Where the file being done and the wait show.
    virtual ProgressSink& progress() = 0;
    // Tells the user something and returns once the user has seen it.
    virtual void tell(const QString& text) = 0;
    // The batch has converted its files and is about to tell how it went, as report says.
    virtual void batchEnding(const BatchReport&) {}
};
