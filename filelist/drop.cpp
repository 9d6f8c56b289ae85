#include "filelist/drop.h"

#include "app/form1.h"

#include <QMimeData>

bool AcceptsDrop(const QMimeData*) {
    return false;
}

void DropOnList(Form1&, const QMimeData*) {}
