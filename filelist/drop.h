#pragma once

class Form1;
class QMimeData;

// True when the dragged data holds local files, the only thing the list accepts.
bool AcceptsDrop(const QMimeData* data);
// Adds the dropped files, and the files of the dropped folders' trees, in drop order.
void DropOnList(Form1& form, const QMimeData* data);
