#include "filelist/folder_scan.h"

#include "common/error_report.h"
#include "common/path_helpers.h"
#include "platform/app_error.h"

#include <QFile>

namespace {
// Reading and sorting a folder of many names pauses for the window's events as well.
const ListingPause YieldDuringListing = YieldToWindowEvents;

// Attribute values of folders that the scan neither keeps nor looks into: directory + system +
// hidden, and the same on a linked folder.
constexpr int SkippedFolder =
    FileAttribute::Directory | FileAttribute::System | FileAttribute::Hidden;
constexpr int SkippedLinkedFolder = SkippedFolder | FileAttribute::ReparsePoint;

bool IsSkippedFolder(const FileSystem& fileSystem, const QString& folder, int attributes) {
    return !fileSystem.isRoot(folder) &&
           (attributes == SkippedFolder || attributes == SkippedLinkedFolder);
}

// The attribute bits, or 0 when they are not those of a folder.
int FolderBits(int attributes) {
    return (attributes & FileAttribute::Directory) != 0 ? attributes : 0;
}

// The attribute bits of a folder, or 0 when the path is no folder or cannot be looked up.
int FolderAttributes(const FileSystem& fileSystem, const QString& path) {
    try {
        return FolderBits(fileSystem.attributes(path));
    } catch (...) {
        return 0;
    }
}

// True when the folder that a link leads to is the folder the link is in, or one above it: a scan
// that entered it would find the link again at every level.
bool LeadsBackUp(const FileSystem& fileSystem, const QString& folderEntry,
                 const FileIdentity& target) {
    const QChar separator = PathSeparator();
    for (qsizetype end = folderEntry.size(); end > 0;
         end = folderEntry.lastIndexOf(separator, end - 2) + 1) {
        try {
            if (fileSystem.identity(folderEntry.left(end)) == target)
                return true;
        } catch (...) {
            // A folder on the path that cannot be looked up is no match.
        }
        if (end == 1)
            break;
    }
    return false;
}

bool Glob(QStringView name, QStringView pattern) {
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}
} // namespace

bool HasBadNameCharacters(const QString& name) {
    for (const QChar c : name) {
        const char16_t value = c.unicode();
        if (value < 32 || (value >= 127 && value <= 159) || value == u'?')
            return true;
    }
    return false;
}

bool AcceptsSubFolderName(const QString& name) {
    return name.size() < FolderPathLimit && !HasBadNameCharacters(name) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

bool MatchesWildcard(const QString& name, const QString& pattern) {
    if (pattern == QLatin1String("*.*"))
        return true;
    return Glob(name.toCaseFolded(), pattern.toCaseFolded());
}

bool FileIsAccessible(const QString& path, const FileSystem& fileSystem) {
    return fileSystem.opensForReading(path);
}

bool ScannedFileNames::wants(const QString& name) const {
    return MatchesWildcard(name, m_pattern);
}

void ScannedFileNames::keep(const QString& folderEntry, QStringList names) {
    m_names.insert(folderEntry, std::move(names));
}

void ScannedFileNames::keepNotText(const QString& folderEntry, const QList<QByteArray>& names) {
    for (const QByteArray& name : names)
        if (wants(QString::fromUtf8(name)))
            m_pathsNotText.append(QFile::encodeName(folderEntry) + name);
}

std::optional<QStringList> ScannedFileNames::take(const QString& folderEntry) {
    const auto kept = m_names.find(folderEntry);
    if (kept == m_names.end())
        return std::nullopt;
    QStringList names = std::move(kept.value());
    m_names.erase(kept);
    return names;
}

QStringList GetFilesInFolder(const QString& folder, const QString& pattern,
                             const FileSystem& fileSystem, ScannedFileNames* scanned) {
    QString base = folder;
    if (!base.endsWith(PathSeparator()))
        base += PathSeparator();
    std::optional<QStringList> kept = scanned ? scanned->take(base) : std::nullopt;
    if (kept)
        return std::move(*kept);
    QStringList names;
    try {
        names = fileSystem.listing(base, YieldDuringListing).files;
    } catch (const AppError& error) {
        // A folder that is not there holds no files; the samples folder may well be missing.
        if (error.number() != ErrorNumber::PathNotFound)
            throw;
    }
    QStringList matching;
    for (const QString& name : names)
        if (MatchesWildcard(name, pattern))
            matching.append(name);
    if (matching.size() <= NamesPerSlice)
        return fileSystem.namesThatOpen(base, matching);
    QStringList opening;
    for (qsizetype first = 0; first < matching.size(); first += NamesPerSlice) {
        YieldToWindowEvents();
        opening.append(fileSystem.namesThatOpen(base, matching.mid(first, NamesPerSlice)));
    }
    return opening;
}

namespace {
// One level of the scan. With bits given, each of the folders comes with the attribute bits its
// parent's listing gave, and folders found are handed back to the caller with theirs: every look-up
// costs a walk along the whole path, and a folder found deep down passes back through every level
// above it. Without bits, as for the folders a scan starts from, each folder is looked up, and so
// is each folder found before it is kept, so that one gone before the scan ends is left out.
void ScanLevel(QStringList& folders, QList<int>* bits, bool recurse, Prompts& prompts,
               const FileSystem& fileSystem, ScannedFileNames* scanned) {
    GuardedProcedure guard(prompts,
                           LocationText(QStringLiteral("Kestrelmoor"), QStringLiteral("AddFolder"),
                                        QStringLiteral("GetSubDirectories2016")));
    const QChar separator = PathSeparator();
    QStringList found;
    QList<int> foundBits;

    // Until the first folder has been opened, a failing step is reported and the walk goes on
    // with the next step; from then on a failure only ends the work on its folder.
    bool perFolderRule = false;
    const auto perform = [&](int line, auto&& statement) {
        if (perFolderRule)
            statement();
        else
            guard.step(line, statement);
    };
    const auto check = [&](int line, auto&& condition) {
        return perFolderRule ? condition() : guard.test(line, condition);
    };

    qsizetype index = 0;
    while (index < folders.size()) {
        const QString current = folders[index];
        try {
            int attributes = 0;
            if (check(108,
                      [&] {
                          attributes = bits ? FolderBits((*bits)[index])
                                            : FolderAttributes(fileSystem, current);
                          return attributes != 0;
                      }) &&
                check(110, [&] { return current.size() < FolderPathLimit; })) {
                bool skipped = false;
                perform(112, [&] { skipped = IsSkippedFolder(fileSystem, current, attributes); });
                perform(114, YieldToWindowEvents);
                if (check(116, [&] { return !skipped; })) {
                    perFolderRule = true;
                    FolderListing listed = fileSystem.listing(
                        current, YieldDuringListing,
                        scanned ? [scanned](const QString& name) { return scanned->wants(name); }
                                : NameFilter());
                    for (qsizetype i = 0; i < listed.subFolders.size(); ++i) {
                        YieldToWindowEvents();
                        const QString& name = listed.subFolders[i];
                        const auto target = listed.linkTargets.constFind(name);
                        if (AcceptsSubFolderName(name) &&
                            (target == listed.linkTargets.cend() ||
                             !LeadsBackUp(fileSystem, current, target.value()))) {
                            found.append(current + name + separator);
                            foundBits.append(listed.subFolderAttributes[i]);
                        }
                    }
                    if (scanned) {
                        scanned->keep(current, std::move(listed.files));
                        scanned->keepNotText(current, listed.filesNotText);
                    }
                }
            }
        } catch (...) {
            const int number = FailureNumber(std::current_exception());
            if (number == ErrorNumber::PermissionDenied || number == ErrorNumber::PathNotFound) {
                // The entry that followed the removed one now stands at this index.
                const qsizetype removed = folders.indexOf(current);
                folders.removeAt(removed);
                if (bits)
                    bits->removeAt(removed);
                continue;
            }
        }
        ++index;
    }

    if (recurse && !found.isEmpty())
        guard.step(150, [&] { ScanLevel(found, &foundBits, true, prompts, fileSystem, scanned); });

    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString& entry = found[i];
        // Paths at the limit are left out as well: they could not be looked into.
        int attributes = 0;
        if (guard.test(154, [&] {
                attributes = bits ? FolderBits(foundBits[i]) : FolderAttributes(fileSystem, entry);
                return attributes != 0 && entry.size() < FolderPathLimit;
            })) {
            guard.step(156, YieldToWindowEvents);
            if (guard.test(158, [&] { return !IsSkippedFolder(fileSystem, entry, attributes); }))
                guard.step(160, [&] {
                    folders.append(entry);
                    if (bits)
                        bits->append(foundBits[i]);
                });
        }
    }
}
} // namespace

void GetSubDirectories2016(QStringList& folders, bool recurse, Prompts& prompts,
                           const FileSystem& fileSystem, ScannedFileNames* scanned) {
    ScanLevel(folders, nullptr, recurse, prompts, fileSystem, scanned);
}
