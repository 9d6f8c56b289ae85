#pragma once

#include <QCursor>
#include <QString>

// The pointer shown over the list while an entry can be moved: the image drag.ico beside the
// program, or the normal arrow when that file is missing or cannot be read.
QCursor DragCursor(const QString& programFolder);
