#pragma once

#include "platform/system/file_system.h"

#include <QString>
#include <QStringList>

class FileListModel;
class BusySign;
struct CommandContext;

// The prompt of the extension's input box.
extern const QString AddAllExtensionPrompt;

// The list entries for the files of one folder (given without its trailing separator), named
// as GetFilesInFolder answers them, so they open: names that begin with "~" and hidden plain
// files are left out.
QStringList FolderEntriesToAdd(const QString& folder, const QStringList& names,
                               const FileSystem& fileSystem = RealFileSystem());
// Adds FolderEntriesToAdd of the names to the list a slice at a time, the window handling its
// events in between.
void AddFolderEntries(FileListModel& list, const QString& folder, const QStringList& names,
                      const FileSystem& fileSystem);

// "Add All MP4 File(s) In Folder": adds every file of one extension in a folder tree.
void AddAllInFolderCommand(FileListModel& list, BusySign& busy, const CommandContext& context,
                           const FileSystem& fileSystem = RealFileSystem());
