#pragma once

#include "platform/system/event_pump.h"
#include "platform/system/file_system.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class Prompts;

// The longest path a folder may have, counted with its trailing separator, to be looked into,
// and the longest name a subfolder may have to be taken, are one less than this.
inline constexpr qsizetype FolderPathLimit = 260;

// A folder's names are tested and added a slice at a time, so that a folder of many files cannot
// hold the window.
inline constexpr qsizetype NamesPerSlice = 4096;

// True for a name holding a character that marks a folder as unusable: one whose value in the
// system's ANSI character set (AnsiCharacterValues) is below 32, from 127 to 159, or "?".
bool HasBadNameCharacters(const QString& name);
// True when a subfolder of this name is taken into a scan.
bool AcceptsSubFolderName(const QString& name);
// The desktop's wildcard match: "*" any run of characters, "?" any one character, case ignored;
// "*.*" matches every name.
bool MatchesWildcard(const QString& name, const QString& pattern);

// The file names that a scan read along with each folder's subfolders, kept for the file pass so
// that no folder is read twice: those that match a wildcard pattern and open for reading.
class ScannedFileNames {
public:
    explicit ScannedFileNames(QString pattern) : m_pattern(std::move(pattern)) {}
    // True for a name that is kept when its file opens for reading.
    bool wants(const QString& name) const;
    void keep(const QString& folderEntry, QStringList names);
    // Keeps the wanted ones of a folder entry's file names that are not text, as whole paths.
    void keepNotText(const QString& folderEntry, const QList<QByteArray>& names);
    // Every wanted file name met that is not text, as a whole path, in scan order.
    const QList<QByteArray>& pathsNotText() const { return m_pathsNotText; }
    // The names kept for a folder entry (ending with a separator), handed over once.
    std::optional<QStringList> take(const QString& folderEntry);

private:
    QString m_pattern;
    QHash<QString, QStringList> m_names;
    QList<QByteArray> m_pathsNotText;
};

// The names of the files in one folder (with or without a trailing separator) that match the
// wildcard pattern and open for reading, hidden ones included, folders excluded; names only, in
// the stable listing order. Names kept by a scan made for the same pattern are used instead of
// reading the folder again.
// Throws AppError when the folder cannot be listed.
QStringList GetFilesInFolder(const QString& folder, const QString& pattern,
                             const FileSystem& fileSystem = RealFileSystem(),
                             ScannedFileNames* scanned = nullptr);

// Extends a list of folders (each ending with a separator) in place with every folder beneath
// them, breadth first, one nested call per level; with recurse false only the direct subfolders
// are added. A link that leads to the folder it is in, or to one above it on its path, is neither
// added nor looked into. A folder that cannot be listed for want of permission or because it is
// gone is removed from the list; other failures are reported through the prompts. With scanned
// given, the file names of every folder looked into are kept there.
void GetSubDirectories2016(QStringList& folders, bool recurse, Prompts& prompts,
                           const FileSystem& fileSystem = RealFileSystem(),
                           ScannedFileNames* scanned = nullptr);
