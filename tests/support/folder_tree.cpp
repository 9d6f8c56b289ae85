/*
 * Implements FolderTree. Each method maps a relative path onto the root through path() and makes
 * missing parent folders first. A folder, file or link that cannot be made throws
 * std::runtime_error naming the relative path.
 */
#include "support/folder_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

FolderTree::FolderTree(QString root) : m_root(std::move(root)) {
    QDir().mkpath(m_root);
}

QString FolderTree::path(const QString& relative) const {
    // An empty relative path gives the root itself, with no trailing slash.
    return relative.isEmpty() ? m_root : m_root + QLatin1Char('/') + relative;
}

QString FolderTree::entry(const QString& relative) const {
    return path(relative) + QLatin1Char('/');
}

void FolderTree::folder(const QString& relative) const {
    // mkpath also succeeds when the folder already exists, so repeated calls do not throw.
    if (!QDir().mkpath(path(relative)))
        throw std::runtime_error("cannot make test folder " + relative.toStdString());
}

void FolderTree::file(const QString& relative, const QByteArray& content) const {
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile out(path(relative));
    // A short write fails just as an open failure does.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        throw std::runtime_error("cannot write test file " + relative.toStdString());
}

void FolderTree::link(const QString& relative, const QString& target) const {
    QDir().mkpath(QFileInfo(path(relative)).path());
    // QFile::link does not overwrite an existing entry, so linking the same path twice throws; the
    // target is stored as given, not resolved against the root.
    if (!QFile::link(target, path(relative)))
        throw std::runtime_error("cannot make test link " + relative.toStdString());
}
