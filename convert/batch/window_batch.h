#pragma once

#include "common/path_helpers.h"
#include "convert/batch/batch_host.h"
#include "convert/batch/batch_report.h"

#include <QList>
#include <QString>
#include <QStringList>

class Prompts;

// What one run of the batch works with.
struct BatchContext {
    // The list of files to convert, the save option and where the batch shows its progress.
    BatchHost& host;
    // For the error report of a failed step.
    Prompts& prompts;
    // The folder of the program, which holds the encoder too.
    QString programFolder;
    // True while a batch runs; keeps a second batch from starting inside it.
    bool& isConverting;
};

// "Start Converting": converts every listed file with the encoder, one after the other.
void RunConversionBatch(const BatchContext& context);
