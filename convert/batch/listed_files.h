#pragma once

#include "convert/batch/file_identity.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The files the list names, by path text and by the file each path leads to, so that no output
// ever replaces a listed file. Derived again only when the list has changed; the identities
// only when an output already exists, which is when they can matter.
class ListedFiles {
public:
    // The listed entry that writing output would replace, or empty text. entries is the list as
    // it stands now, revision its change count.
    QString replacedBy(const QString& output, const QStringList& entries, quint64 revision);

private:
    // The revisions the two tables were derived at; none before they first are.
    std::optional<quint64> m_pathsRevision;
    std::optional<quint64> m_identitiesRevision;
    QHash<QString, QString> m_byPath;
    QHash<FileIdentity, QString> m_byIdentity;
};
