#include "filelist/drag_cursor.h"

#include "common/path_helpers.h"

#include <QPixmap>

// Loads drag.ico from the program folder as the drag pointer; an image that loads as null gives
// the arrow instead.
QCursor DragCursor(const QString& programFolder) {
    const QPixmap image(programFolder + PathSeparator() + QStringLiteral("drag.ico"));
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(image);
}
