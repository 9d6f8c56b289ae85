#include "filelist/add_all_in_folder.h"

#include "common/command_context.h"
#include "common/error_report.h"
#include "common/folder_picker.h"
#include "common/path_helpers.h"
#include "filelist/file_list_model.h"
#include "filelist/folder_scan.h"
#include "filelist/folder_tree_walk.h"
#include "platform/system/prompts.h"
#include "platform/system/settings_store.h"

const QString AddAllExtensionPrompt =
    QStringLiteral("Enter file extension to load:") + QStringLiteral("\r\r") +
    QStringLiteral("(* for all files, txt for all txt files, doc for all doc files, etc.)");

namespace {
// A plain file whose name begins with "." and nothing else: what a typical hidden file is.
constexpr int HiddenPlainFile = FileAttribute::Archive | FileAttribute::Hidden;

bool IsHiddenPlainFile(const QString& path, const FileSystem& fileSystem) {
    try {
        return fileSystem.attributes(path) == HiddenPlainFile;
    } catch (...) {
        // Gone since it was listed: nothing to add.
        return true;
    }
}
} // namespace

QStringList FolderEntriesToAdd(const QString& folder, const QStringList& names,
                               const FileSystem& fileSystem) {
    QStringList entries;
    entries.reserve(names.size());
    const QChar separator = PathSeparator();
    // Collapsing the folder part once gives what collapsing each whole path would, as long as the
    // name holds no separator to pair with.
    const QString collapsedFolder = CollapseDoubleBackslashes(folder + separator);
    for (const QString& name : names) {
        // Only a name that begins with "." carries the hidden bit, so others need no look-up.
        if (name.startsWith(QLatin1Char('~')) ||
            (name.startsWith(QLatin1Char('.')) &&
             IsHiddenPlainFile(folder + separator + name, fileSystem)))
            continue;
        entries.append(name.contains(separator)
                           ? CollapseDoubleBackslashes(folder + separator + name)
                           : collapsedFolder + name);
    }
    return entries;
}

void AddFolderEntries(FileListModel& list, const QString& folder, const QStringList& names,
                      const FileSystem& fileSystem) {
    for (qsizetype first = 0; first < names.size(); first += NamesPerSlice) {
        if (first > 0)
            YieldToWindowEvents();
        list.addMany(FolderEntriesToAdd(folder, names.mid(first, NamesPerSlice), fileSystem));
    }
}

void AddAllInFolderCommand(FileListModel& list, BusySign& busy, const CommandContext& context,
                           const FileSystem& fileSystem) {
    GuardedProcedure guard(context.prompts, FormLocation(QStringLiteral("PushButton3_Click")));

    QString extension;
    guard.step(100, [&] {
        extension = context.prompts.inputBox(context.shortTitle, AddAllExtensionPrompt,
                                             context.settings.read(SettingKey::Extension));
    });
    if (guard.test(102, [&] { return extension.isEmpty(); }))
        return;
    guard.step(104, [&] { context.settings.write(SettingKey::Extension, extension); });

    QString chosen;
    guard.step(106, [&] {
        chosen = BrowseForFolder(context.prompts, QStringLiteral("Please select folder:"),
                                 context.settings.read(SettingKey::LastFolder));
    });
    if (guard.test(108, [&] { return chosen.isEmpty(); }))
        return;
    QString lastFolder;
    guard.step(333, [&] { lastFolder = chosen; });
    guard.step(334, [&] { context.settings.write(SettingKey::LastFolder, lastFolder); });

    guard.step(114, [&] { busy.showBusy(true); });
    // A pattern is matched against names only, so an extension holding a separator matches
    // nothing and cannot reach outside the chosen tree.
    WalkFolderTree(chosen, QStringLiteral("*.") + extension, context.prompts, fileSystem,
                   GuardedTreeWalk(guard, {.findFolders = 118, .readFiles = 124, .takeFiles = 134},
                                   [&](const QString& folder, const QStringList& names) {
                                       AddFolderEntries(list, folder, names, fileSystem);
                                   }));
    guard.step(138, [&] { busy.showBusy(false); });
}
