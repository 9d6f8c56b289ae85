/*
 * Remembers files by clean absolute path and, where readable, by identity, so another spelling of
 * the same file is still recognised; unlike ListedFiles, letter case is kept.
 */
#include "convert/batch/seen_files.h"

void SeenFiles::add(const QString& path) {
    m_paths.insert(CleanAbsolute(path));
    if (const auto identity = IdentityOf(path))
        m_files.insert(*identity);
}

void SeenFiles::addFile(const FileIdentity& file) {
    m_files.insert(file);
}

bool SeenFiles::contains(const QString& path) const {
    if (m_paths.contains(CleanAbsolute(path)))
        return true;
    // The identity is read only after the path text misses.
    const auto identity = IdentityOf(path);
    return identity && m_files.contains(*identity);
}
