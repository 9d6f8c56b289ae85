#pragma once

#include <QPointer>
#include <QTreeView>

class FileListModel;
class Form1;

// The one-column list of input files with a visible header; a drop target for files.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    void setFileList(FileListModel* model);
    FileListModel* fileList() const { return m_model; }
    // The window whose pointer state and program folder the list's own events use.
    void attachWindow(Form1* form);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    FileListModel* m_model = nullptr;
    QPointer<Form1> m_form;
};
