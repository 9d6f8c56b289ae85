/*
 * Walks a folder tree in three stages that each caller wraps in its own way: find every folder
 * first, then, folder by folder, read the matching file names and hand them on. A TreeWalk's run
 * decides what a failing stage does. GuardedTreeWalk reports it through a GuardedProcedure and
 * carries on; other callers can catch or pass failures as they choose. One ScannedFileNames object
 * spans the whole walk, so names read while finding folders are reused rather than read again.
 */
#include "filelist/folder_tree_walk.h"

#include "common/error_report.h"
#include "common/path_helpers.h"
#include "filelist/folder_scan.h"
#include "platform/system/event_pump.h"

TreeWalk GuardedTreeWalk(GuardedProcedure& guard, TreeWalkLines lines, TakeFolderFiles take) {
    // The guard is captured by reference, so it must outlive the returned walk; the line numbers
    // are copied. The folder argument is not used here.
    const auto run = [&guard, lines](TreeWalkStep step, const QString&,
                                     const std::function<void()>& statement) {
        switch (step) {
        case TreeWalkStep::FindFolders:
            guard.step(lines.findFolders, statement);
            return;
        case TreeWalkStep::ReadFiles:
            guard.step(lines.readFiles, statement);
            return;
        case TreeWalkStep::TakeFiles:
            guard.step(lines.takeFiles, statement);
            return;
        }
    };
    return {run, std::move(take)};
}

QList<QByteArray> WalkFolderTree(const QString& top, const QString& pattern, Prompts& prompts,
                                 const FileSystem& fileSystem, const TreeWalk& walk) {
    // Also after a root, whose path already ends with the separator: the entries are collapsed.
    QStringList folders{top + PathSeparator()};
    ScannedFileNames scanned(pattern);
    walk.run(TreeWalkStep::FindFolders, top,
             [&] { GetSubDirectories2016(folders, true, prompts, fileSystem, &scanned); });
    // Read-only iteration over a list that is not changed inside the loop.
    for (const QString& entry : std::as_const(folders)) {
        // Runs before each folder, so a tree of many folders keeps the window responsive between
        // them.
        YieldToWindowEvents();
        // Entries end with a separator; GetFilesInFolder and take get the folder without it, e.g.
        // "C:\Data\Sub\" becomes "C:\Data\Sub".
        const QString folder = entry.chopped(1);
        QStringList names;
        // If this step fails and run lets the walk go on, names stays empty and take still
        // receives an empty list for this folder.
        walk.run(TreeWalkStep::ReadFiles, folder,
                 [&] { names = GetFilesInFolder(folder, pattern, fileSystem, &scanned); });
        walk.run(TreeWalkStep::TakeFiles, folder, [&] { walk.take(folder, names); });
    }
    // Filled while finding folders and reading files, because both go through the same scanned
    // object.
    return scanned.pathsNotText();
}
