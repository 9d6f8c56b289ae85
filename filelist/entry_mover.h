#pragma once

#include <QPersistentModelIndex>

class FileListModel;

// Moving an entry by dragging it: the entry follows the pointer by exchanging its text with the
// entry under the pointer. The moving entry is held as a reference that follows the entry when
// rows are removed above it and lapses when the entry itself is removed.
class EntryMover {
public:
    explicit EntryMover(FileListModel& list) : m_list(list) {}

    // A press on the list arms the move until the next release.
    void press() { m_armed = true; }
    void release() { m_armed = false; }
    bool armed() const { return m_armed; }

    // A click on an entry: the selected entry (none when nothing is selected) starts to move.
    void itemClick(const QModelIndex& selected) { m_moving = selected; }

    // The pointer is over `hovered` (invalid over empty space). While armed, exchanges the moving
    // entry's text with the hovered entry's when they differ, and the hovered entry becomes the
    // moving entry. Returns its position (1-based), or 0 when nothing was exchanged.
    int moveOver(const QModelIndex& hovered);

private:
    FileListModel& m_list;
    bool m_armed = false;
    QPersistentModelIndex m_moving;
};
