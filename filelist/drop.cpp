#include "filelist/drop.h"

#include "app/form1.h"
#include "convert/error_report.h"
#include "convert/path_helpers.h"
#include "filelist/add_all_in_folder.h"
#include "filelist/add_folder.h"
#include "filelist/file_list_model.h"

#include <QMimeData>
#include <QUrl>

QStringList DroppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    return paths;
}

bool AcceptsDrop(const QMimeData* data) {
    return !DroppedPaths(data).isEmpty();
}

void DropOnList(Form1& form, const QMimeData* data, const FileSystem& fileSystem) {
    GuardedProcedure guard(form.prompts(), FormLocation(QStringLiteral("ListView1_OLEDragDrop")));
    QStringList paths;
    guard.step(100, [&] { paths = DroppedPaths(data); });
    for (const QString& path : std::as_const(paths)) {
        // A path that is gone by now is reported and left out; the drop goes on with the next.
        bool isFolder = false;
        bool readable = false;
        guard.step(102, [&] {
            isFolder = (fileSystem.attributes(path) & FileAttribute::Directory) != 0;
            readable = true;
        });
        if (!readable)
            continue;
        if (!isFolder) {
            guard.step(104, [&] { form.fileList().add(path); });
            continue;
        }
        QStringList folders;
        guard.step(106, [&] { folders = {path + PathSeparator()}; });
        guard.step(108, [&] { GetSubDirectories2016(folders, true, form.prompts(), fileSystem); });
        for (const QString& entry : std::as_const(folders)) {
            YieldToWindowEvents();
            const QString folder = entry.chopped(1);
            QStringList names;
            guard.step(
                110, [&] { names = GetFilesInFolder(folder, QStringLiteral("*.*"), fileSystem); });
            guard.step(112, [&] {
                form.fileList().addMany(FolderEntriesToAdd(folder, names, fileSystem));
            });
        }
    }
}
