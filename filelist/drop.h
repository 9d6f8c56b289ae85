#pragma once

#include "platform/system/file_system.h"

#include <QList>
#include <QString>

class FileListModel;
class Prompts;
class QMimeData;

// One local path in dragged data.
struct DroppedPath {
    QString path;
    // False when the name's bytes are not valid text in the system's encoding: the path then
    // holds replacement characters and leads nowhere.
    bool nameIsText = true;
};

// The local paths in dragged data, in the order the data gives them.
QList<DroppedPath> DroppedPaths(const QMimeData* data);
// True when the dragged data holds local files, the only thing the list accepts.
bool AcceptsDrop(const QMimeData* data);
// Dropped files are added in batches of this many: one insertion per file would redraw the list
// for each, and one for all would leave nothing on show until the end.
inline constexpr qsizetype DroppedFilesPerBatch = 2000;

// Adds the dropped files, and the files of the dropped folders' trees, in drop order; single
// files go in filesPerBatch at a time.
void DropOnList(FileListModel& list, Prompts& prompts, const QMimeData* data,
                const FileSystem& fileSystem = RealFileSystem(),
                qsizetype filesPerBatch = DroppedFilesPerBatch);
