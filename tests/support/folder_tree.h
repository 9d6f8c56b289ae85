#pragma once

#include <QString>
#include <QStringList>

// Builds real folder trees for tests: every path is relative to the root and every parent
// folder is made on the way.
class FolderTree {
public:
    explicit FolderTree(QString root);

    const QString& root() const { return m_root; }
    // root + "/" + relative path.
    QString path(const QString& relative) const;
    // The folder's path with its trailing separator, as a folder list holds it.
    QString entry(const QString& relative) const;

    void folder(const QString& relative) const;
    void file(const QString& relative, const QByteArray& content = "x") const;
    void link(const QString& relative, const QString& target) const;

private:
    QString m_root;
};
