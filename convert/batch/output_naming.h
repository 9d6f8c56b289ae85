#pragma once

#include "common/path_helpers.h"
#include "convert/batch/batch_host.h"

#include <QString>

// Where a source's output goes.

// The output named like output, placed in folder: folder, two separators and the name, with
// doubled separators collapsed once.
QString OutputInFolder(const QString& folder, const QString& output,
                       PathStyle style = NativePathStyle);
// Where the output of source goes under the given save option: the choice's folder, the
// source's own folder, or, with neither chosen, beside the source as its name stands.
QString OutputFor(const QString& source, const OutputChoice& choice);
