/*
 * Carries the moving entry one step by swapping texts at the model's 1-based positions, then
 * points the persistent index at the destination row.
 */
#include "filelist/entry_mover.h"

#include "filelist/file_list_model.h"

int EntryMover::moveOver(const QModelIndex& hovered) {
    if (!m_armed || !m_moving.isValid() || !hovered.isValid())
        return 0;
    const int from = m_moving.row() + 1;
    const int to = hovered.row() + 1;
    const QString kept = m_list.text(from);
    const QString arriving = m_list.text(to);
    // Equal texts, such as duplicates or the entry over itself, swap nothing and return 0.
    if (kept == arriving)
        return 0;
    m_list.setText(from, arriving);
    m_list.setText(to, kept);
    m_moving = m_list.index(to - 1, 0);
    return to;
}
