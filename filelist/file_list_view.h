#pragma once

#include "filelist/entry_mover.h"

#include <QPointer>
#include <QTreeView>
#include <memory>

class QDropEvent;

class FileListModel;
class Form1;

// The one-column list of input files with a visible header; a drop target for files. Entries
// are moved by dragging them within the list and removed by double-click or the Delete key.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    void setFileList(FileListModel* model);
    FileListModel* fileList() const { return m_model; }
    // The window whose pointer state and program folder the list's own events use.
    void attachWindow(Form1* form);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    QPointer<Form1> m_form;
    // Whether the drag over the list holds files, known from its arrival: reading a large drag's
    // data at every move of the pointer would slow the pointer down.
    bool m_dragHoldsFiles = false;
};
