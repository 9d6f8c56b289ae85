#pragma once

#include <QTreeView>

class FileListModel;

// The one-column list of input files with a visible header.
class FileListView : public QTreeView {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    void setFileList(FileListModel* model);
    FileListModel* fileList() const { return m_model; }

private:
    FileListModel* m_model = nullptr;
};
