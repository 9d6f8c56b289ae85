#pragma once

#include "convert/file_identity.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The files the list names, by path text and by the file each path leads to, so that no output
// ever replaces a listed file. Derived again only when the list has changed; the identities
// only when an output already exists, which is when they can matter.
class ListedFiles {
public:
    // The listed entry that writing output would replace, or empty text. entries is the list as
    // it stands now, revision its change count.
    QString replacedBy(const QString& output, const QStringList& entries, quint64 revision);

private:
    quint64 m_pathsRevision = 0;
    quint64 m_identitiesRevision = 0;
    bool m_hasPaths = false;
    bool m_hasIdentities = false;
    QHash<QString, QString> m_byPath;
    QHash<FileIdentity, QString> m_byIdentity;
};
