/*
 * Turns given paths into files in three stages. First it checks whether each path is a folder. A
 * folder is then listed once, as a check of its own. Finally its tree is walked with a TreeWalk
 * built here. Failures of the given path itself, and of reading any one folder's files, become
 * UnusablePath entries. Any other failure during the walk reaches the caller.
 */
#include "filelist/path_expansion.h"

#include "filelist/add_all_in_folder.h"
#include "filelist/folder_tree_walk.h"
#include "platform/system/app_error.h"

ExpandedPaths ExpandPaths(const QStringList& paths, const QString& pattern, Prompts& prompts,
                          const FileSystem& fileSystem) {
    ExpandedPaths expanded;
    for (const QString& path : paths) {
        bool isFolder = false;
        try {
            // A path whose attributes cannot be read, such as one that does not exist, is marked
            // unusable and skipped.
            isFolder = (fileSystem.attributes(path) & FileAttribute::Directory) != 0;
        } catch (const AppError& error) {
            expanded.unusable.append({path, error.description()});
            continue;
        }
        if (!isFolder) {
            expanded.files.append(path);
            continue;
        }
        // A given folder that cannot be read is a failure of its own, not an empty folder.
        try {
            // The result is discarded; the call only tests that the folder can be listed before
            // its tree is walked.
            fileSystem.listing(path);
        } catch (const AppError& error) {
            expanded.unusable.append({path, error.description()});
            continue;
        }
        // A folder in the tree whose files cannot be read is unusable; the walk goes on.
        const auto run = [&](TreeWalkStep step, const QString& folder,
                             const std::function<void()>& statement) {
            // Only reading files is caught. A failure while finding folders or taking names leaves
            // ExpandPaths with its exception.
            if (step != TreeWalkStep::ReadFiles) {
                statement();
                return;
            }
            try {
                statement();
            } catch (const AppError& error) {
                // After this the walk still runs TakeFiles for this folder, with an empty name
                // list.
                expanded.unusable.append({folder, error.description()});
            }
        };
        const auto take = [&](const QString& folder, const QStringList& names) {
            // Appends in walk order, so the files of one given folder follow those of earlier
            // paths.
            expanded.files.append(FolderEntriesToAdd(folder, names, fileSystem));
        };
        expanded.pathsNotText.append(
            WalkFolderTree(path, pattern, prompts, fileSystem, {run, take}));
    }
    return expanded;
}
