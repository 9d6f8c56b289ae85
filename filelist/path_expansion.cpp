#include "filelist/path_expansion.h"

#include "common/path_helpers.h"
#include "filelist/add_all_in_folder.h"
#include "filelist/folder_scan.h"
#include "platform/app_error.h"

ExpandedPaths ExpandPaths(const QStringList& paths, const QString& pattern, Prompts& prompts,
                          const FileSystem& fileSystem) {
    ExpandedPaths expanded;
    for (const QString& path : paths) {
        bool isFolder = false;
        try {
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
            fileSystem.listing(path);
        } catch (const AppError& error) {
            expanded.unusable.append({path, error.description()});
            continue;
        }
        QStringList folders{path + PathSeparator()};
        ScannedFileNames scanned(pattern);
        GetSubDirectories2016(folders, true, prompts, fileSystem, &scanned);
        expanded.pathsNotText.append(scanned.pathsNotText());
        for (const QString& entry : std::as_const(folders)) {
            const QString folder = entry.chopped(1);
            try {
                expanded.files.append(FolderEntriesToAdd(
                    folder, GetFilesInFolder(folder, pattern, fileSystem, &scanned), fileSystem));
            } catch (const AppError& error) {
                expanded.unusable.append({folder, error.description()});
            }
        }
    }
    return expanded;
}
