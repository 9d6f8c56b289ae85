#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Sets this process's search path for as long as it lives, as on a machine that lacks the
// programs it would find there.
class SearchPath {
public:
    explicit SearchPath(const QString& path) : m_before(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(path));
    }
    ~SearchPath() { qputenv("PATH", m_before); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    QByteArray m_before;
};
