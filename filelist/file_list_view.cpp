#include "filelist/file_list_view.h"

#include "filelist/drop.h"
#include "filelist/edge_scroll.h"
#include "filelist/file_list_model.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

FileListView::FileListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | "
                              "line to right and out of window to reveal full names."));
    // Moves without a button pressed run the window's hover rule.
    viewport()->setMouseTracking(true);
}

void FileListView::setFileList(FileListModel* model) {
    m_model = model;
    setModel(model);
    m_mover = std::make_unique<EntryMover>(*model);
}

// Qt's own press selects the entry, so the entry clicked is the selected one when the move starts.
// The press stands for the click: Qt reports a click only on release, after the drag.
void FileListView::mousePressEvent(QMouseEvent* event) {
    QTreeView::mousePressEvent(event);
    if (!m_mover)
        return;
    m_mover->press();
    if (indexAt(event->position().toPoint()).isValid())
        itemClick();
}

void FileListView::itemClick() {
    emit moveArmed();
    const QModelIndexList selected = selectionModel()->selectedRows();
    m_mover->itemClick(selected.isEmpty() ? QModelIndex() : selected.first());
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved();
    if (!m_mover || !m_mover->armed()) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // A release that went elsewhere (a dialog opened while the button was held) must not leave
    // the list rearranging itself under a pointer that merely hovers.
    if (event->buttons() == Qt::NoButton) {
        endMove();
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // Qt's own drag-selection and its timed scrolling stay out of a move: the selection follows
    // the moving entry, and scrolling happens only at an exchange near an edge.
    const QPoint at = event->position().toPoint();
    const int position = m_mover->moveOver(entryOnRow(at));
    if (position == 0)
        return;
    const QModelIndex moved = m_model->index(position - 1, 0);
    selectEntry(moved);
    const int target = EdgeScrollTarget(at.y(), viewport()->height(), rowHeight(moved), position,
                                        m_model->count());
    if (target != 0)
        scrollTo(m_model->index(target - 1, 0));
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    endMove();
}

void FileListView::endMove() {
    if (m_mover)
        m_mover->release();
    emit moveEnded();
}

QModelIndex FileListView::entryOnRow(const QPoint& position) const {
    if (!viewport()->rect().contains(position))
        return {};
    // The whole row counts, also right of the column's edge.
    return indexAt(QPoint(qMax(0, header()->sectionViewportPosition(0)), position.y()));
}

void FileListView::selectEntry(const QModelIndex& entry) {
    // Making it current would scroll it fully into view; only the edge rule scrolls during a move.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    setAutoScroll(scrolls);
}

// A click on empty space leaves the selection as it is, so that a double-click there removes the
// entry that was selected.
QItemSelectionModel::SelectionFlags FileListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    const bool mouse = event && (event->type() == QEvent::MouseButtonPress ||
                                 event->type() == QEvent::MouseButtonDblClick ||
                                 event->type() == QEvent::MouseButtonRelease ||
                                 event->type() == QEvent::MouseMove);
    if (mouse && !index.isValid())
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

// Qt's double-click first selects the entry under the pointer, so that is the entry removed; on
// empty space, the entry selected before.
void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit removeRequested();
}

// Delete removes the selected entry whatever modifiers are held; every other key keeps its usual
// meaning in the list.
void FileListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Delete) {
        QTreeView::keyPressEvent(event);
        return;
    }
    emit removeRequested();
    event->accept();
}

void FileListView::acceptAsCopy(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

// Dropping files is the window's business, not the view's own item drag and drop.
void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    m_dragHoldsFiles = AcceptsDrop(event->mimeData());
    if (m_dragHoldsFiles)
        acceptAsCopy(event);
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_dragHoldsFiles)
        acceptAsCopy(event);
    else
        event->ignore();
}

void FileListView::dropEvent(QDropEvent* event) {
    if (!AcceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
    emit filesDropped(event->mimeData());
}

#include "moc_file_list_view.cpp"
