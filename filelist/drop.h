#pragma once

#include "platform/file_system.h"

#include <QStringList>

class Form1;
class QMimeData;

// The local paths in dragged data, in the order the data gives them.
QStringList DroppedPaths(const QMimeData* data);
// True when the dragged data holds local files, the only thing the list accepts.
bool AcceptsDrop(const QMimeData* data);
// Adds the dropped files, and the files of the dropped folders' trees, in drop order.
void DropOnList(Form1& form, const QMimeData* data,
                const FileSystem& fileSystem = RealFileSystem());
