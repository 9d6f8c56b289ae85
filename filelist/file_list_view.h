#pragma once

#include "filelist/entry_mover.h"

#include <QMimeData>
#include <QTreeView>
#include <memory>

class QDropEvent;

class FileListModel;

// The one-column list of input files with a visible header; a drop target for files. Entries
// are moved by dragging them within the list and removed by double-click or the Delete key.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    void setFileList(FileListModel* model);
    FileListModel* fileList() const { return m_model; }
signals:
    // Double-click or Delete: the selected entry is to be removed.
    void removeRequested();
    // Files were dropped on the list; the data lasts while the signal is handled.
    void filesDropped(const QMimeData* data);
    // A press on an entry has armed a move by dragging, and the move has ended.
    void moveArmed();
    void moveEnded();
    // The pointer moved over the list.
    void pointerMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void itemClick();
    void endMove();
    // The entry on the pointer's row; none outside the viewport or below the last entry.
    QModelIndex entryOnRow(const QPoint& position) const;
    void selectEntry(const QModelIndex& entry);
    // Answers a drag or drop of files with the copy action: a move would let the source delete
    // the originals.
    static void acceptAsCopy(QDropEvent* event);

    FileListModel* m_model = nullptr;
    std::unique_ptr<EntryMover> m_mover;
    // Whether the drag over the list holds files, known from its arrival: reading a large drag's
    // data at every move of the pointer would slow the pointer down.
    bool m_dragHoldsFiles = false;
};
