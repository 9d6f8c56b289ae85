/*
 * Finds the listed entry an output would replace, first by case-folded clean absolute path, then
 * by the file the path leads to. Each table is rebuilt from entries only when the revision differs
 * from its own, which includes the first call, and the later of two entries sharing a key wins.
 */
#include "convert/batch/listed_files.h"

namespace {
// Letter case is ignored, as a file system that ignores it would.
QString PathKey(const QString& path) {
    return CleanAbsolute(path).toCaseFolded();
}
} // namespace

QString ListedFiles::replacedBy(const QString& output, const QStringList& entries,
                                quint64 revision) {
    if (m_pathsRevision != revision) {
        m_byPath.clear();
        for (const QString& entry : entries)
            m_byPath.insert(PathKey(entry), entry);
        m_pathsRevision = revision;
    }
    if (const auto listed = m_byPath.constFind(PathKey(output)); listed != m_byPath.cend())
        return listed.value();

    // With no readable identity only the path match counts, and the identity table is neither
    // built nor read.
    const auto outputFile = IdentityOf(output);
    if (!outputFile)
        return {};
    if (m_identitiesRevision != revision) {
        m_byIdentity.clear();
        for (const QString& entry : entries)
            if (const auto identity = IdentityOf(entry))
                m_byIdentity.insert(*identity, entry);
        m_identitiesRevision = revision;
    }
    return m_byIdentity.value(*outputFile);
}
