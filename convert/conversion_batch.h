#pragma once

#include "convert/batch_report.h"
#include "convert/encoder_runner.h"
#include "convert/path_helpers.h"

#include <QList>
#include <QString>
#include <QStringList>

class BatchHost;
class FileListModel;
class Prompts;

// What one run of the batch works with.
struct BatchContext {
    FileListModel& list;
    BatchHost& host;
    // For the error report of a failed step.
    Prompts& prompts;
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
// The encoder's arguments: audio to PCM, video copied, from source to output.
QStringList EncoderArguments(const QString& source, const QString& output);
// A path as an operand that no program can take for an option or for anything but a file.
QString AsFileOperand(const QString& path);
// The output named like output, placed in folder: folder, two separators and the name, with
// doubled separators collapsed once.
QString OutputInFolder(const QString& folder, const QString& output,
                       PathStyle style = NativePathStyle);
// The bar position for file index of count: the whole part of index / count * 100.
int BarPositionFor(int index, int count);

// Why a file could not be converted, or empty text when it could: it did not start or end
// well, or its output is missing, empty or not a whole AVI file.
QString EncoderFailureReason(const RunOutcome& outcome, const QString& output);
// The reason to refuse a file when the folder text of "Save results to this folder" names no
// folder, or empty text.
QString OutputFolderRefusal(const QString& folderText);
// True when the source has a sound track and its converted output has none.
bool ConvertedWithoutSound(const QString& source, const QString& output);
