#include "filelist/folder_scan.h"

#include "common/error_report.h"
#include "common/path_helpers.h"
#include "platform/system/ansi_characters.h"
#include "platform/system/app_error.h"

#include <QFile>
#include <algorithm>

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
    const QList<int> values = AnsiCharacterValues(name);
    return std::any_of(values.begin(), values.end(), [](int value) {
        return value < 32 || (value >= 127 && value <= 159) || value == '?';
    });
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
class LevelScan {
public:
    LevelScan(QList<int>* bits, Prompts& prompts, const FileSystem& fileSystem,
              ScannedFileNames* scanned)
        : m_bits(bits), m_prompts(prompts), m_fileSystem(fileSystem), m_scanned(scanned),
          m_guard(prompts, LocationText(QStringLiteral("Kestrelmoor"), QStringLiteral("AddFolder"),
                                        QStringLiteral("GetSubDirectories2016"))) {}

    void run(QStringList& folders, bool recurse);

private:
    // Looks into each folder for its subfolders. A folder that cannot be listed for want of
    // permission or because it is gone is removed.
    void lookIntoEach(QStringList& folders);
    void lookInto(const QString& folder, qsizetype index);
    void gatherSubFolders(const QString& folder, const FolderListing& listed);
    // Appends the subfolders found, and those found beneath them, to folders.
    void keepFound(QStringList& folders);

    // Until the first folder has been opened, a failing step is reported and the walk goes on
    // with the next step; from then on a failure only ends the work on its folder.
    template <class Statement> void perform(int line, Statement&& statement) {
        if (m_perFolderRule)
            statement();
        else
            m_guard.step(line, statement);
    }
    template <class Condition> bool check(int line, Condition&& condition) {
        return m_perFolderRule ? condition() : m_guard.test(line, condition);
    }

    QList<int>* m_bits;
    Prompts& m_prompts;
    const FileSystem& m_fileSystem;
    ScannedFileNames* m_scanned;
    GuardedProcedure m_guard;
    bool m_perFolderRule = false;
    QStringList m_found;
    QList<int> m_foundBits;
};

void LevelScan::run(QStringList& folders, bool recurse) {
    lookIntoEach(folders);
    if (recurse && !m_found.isEmpty())
        m_guard.step(150, [&] {
            LevelScan(&m_foundBits, m_prompts, m_fileSystem, m_scanned).run(m_found, true);
        });
    keepFound(folders);
}

void LevelScan::lookIntoEach(QStringList& folders) {
    qsizetype index = 0;
    while (index < folders.size()) {
        const QString current = folders[index];
        try {
            lookInto(current, index);
        } catch (...) {
            const int number = FailureNumber(std::current_exception());
            if (number == ErrorNumber::PermissionDenied || number == ErrorNumber::PathNotFound) {
                // The entry that followed the removed one now stands at this index.
                const qsizetype removed = folders.indexOf(current);
                folders.removeAt(removed);
                if (m_bits)
                    m_bits->removeAt(removed);
                continue;
            }
        }
        ++index;
    }
}

void LevelScan::lookInto(const QString& folder, qsizetype index) {
    int attributes = 0;
    if (!check(108,
               [&] {
                   attributes = m_bits ? FolderBits((*m_bits)[index])
                                       : FolderAttributes(m_fileSystem, folder);
                   return attributes != 0;
               }) ||
        !check(110, [&] { return folder.size() < FolderPathLimit; }))
        return;
    bool skipped = false;
    perform(112, [&] { skipped = IsSkippedFolder(m_fileSystem, folder, attributes); });
    perform(114, YieldToWindowEvents);
    if (!check(116, [&] { return !skipped; }))
        return;
    m_perFolderRule = true;
    FolderListing listed = m_fileSystem.listing(
        folder, YieldDuringListing,
        m_scanned ? [scanned = m_scanned](const QString& name) { return scanned->wants(name); }
                  : NameFilter());
    gatherSubFolders(folder, listed);
    if (m_scanned) {
        m_scanned->keep(folder, std::move(listed.files));
        m_scanned->keepNotText(folder, listed.filesNotText);
    }
}

void LevelScan::gatherSubFolders(const QString& folder, const FolderListing& listed) {
    for (qsizetype i = 0; i < listed.subFolders.size(); ++i) {
        YieldToWindowEvents();
        const QString& name = listed.subFolders[i];
        const auto target = listed.linkTargets.constFind(name);
        if (AcceptsSubFolderName(name) && (target == listed.linkTargets.cend() ||
                                           !LeadsBackUp(m_fileSystem, folder, target.value()))) {
            m_found.append(folder + name + PathSeparator());
            m_foundBits.append(listed.subFolderAttributes[i]);
        }
    }
}

void LevelScan::keepFound(QStringList& folders) {
    for (qsizetype i = 0; i < m_found.size(); ++i) {
        const QString& entry = m_found[i];
        // Paths at the limit are left out as well: they could not be looked into.
        int attributes = 0;
        if (m_guard.test(154, [&] {
                attributes =
                    m_bits ? FolderBits(m_foundBits[i]) : FolderAttributes(m_fileSystem, entry);
                return attributes != 0 && entry.size() < FolderPathLimit;
            })) {
            m_guard.step(156, YieldToWindowEvents);
            if (m_guard.test(158,
                             [&] { return !IsSkippedFolder(m_fileSystem, entry, attributes); }))
                m_guard.step(160, [&] {
                    folders.append(entry);
                    if (m_bits)
                        m_bits->append(m_foundBits[i]);
                });
        }
    }
}
} // namespace

void GetSubDirectories2016(QStringList& folders, bool recurse, Prompts& prompts,
                           const FileSystem& fileSystem, ScannedFileNames* scanned) {
    LevelScan(nullptr, prompts, fileSystem, scanned).run(folders, recurse);
}
