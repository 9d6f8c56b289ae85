#pragma once

#include "common/path_helpers.h"
#include "convert/batch_host.h"
#include "convert/batch_report.h"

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

// The rules of the batch that need no window.

// The encoder in the program folder.
QString EncoderPath(const QString& programFolder, PathStyle style = NativePathStyle);
// True when the encoder is a file that can be run.
bool CanRunEncoder(const QString& encoderPath);
// The encoder's arguments: audio to PCM, video copied, with options, from source to output.
QStringList EncoderArguments(const QString& source, const QString& output,
                             const QStringList& options = {});
// A path as an operand that no program can take for an option or for anything but a file.
QString AsFileOperand(const QString& path);
// The output named like output, placed in folder: folder, two separators and the name, with
// doubled separators collapsed once.
QString OutputInFolder(const QString& folder, const QString& output,
                       PathStyle style = NativePathStyle);
// Where the output of source goes under the given save option: the choice's folder, the
// source's own folder, or, with neither chosen, beside the source as its name stands.
QString OutputFor(const QString& source, const OutputChoice& choice);
// The bar position for file index of count: the whole part of index / count * 100.
int BarPositionFor(int index, int count);
