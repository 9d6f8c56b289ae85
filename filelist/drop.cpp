/*
 * Turns dragged data into local paths and adds them to the file list. DroppedPaths takes each
 * local file address as a native path and flags names whose encoded bytes are not valid UTF-8;
 * AcceptsDrop only checks that at least one such path exists. DropOnList runs its steps under one
 * GuardedProcedure, so a failing step is reported under its step number and the drop goes on.
 * Plain files collect in a batch that addMany takes at filesPerBatch and before each folder, so
 * that folder contents keep their place in drop order.
 */
#include "filelist/drop.h"

#include "common/error_report.h"
#include "filelist/add_all_in_folder.h"
#include "filelist/file_list_model.h"
#include "filelist/folder_tree_walk.h"
#include "platform/system/app_error.h"
#include "platform/system/event_pump.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace {
// The name's bytes as the address carries them, percent-encoded.
bool NameIsText(const QUrl& url) {
    const QString encoded = url.path(QUrl::FullyEncoded);
    // With no percent sign, nothing in the path needed encoding, so it counts as text. Otherwise
    // the decoded bytes must form valid UTF-8: "%C3%A9" passes, but a lone "%E9" does not.
    return !encoded.contains(QLatin1Char('%')) ||
           QByteArrayView(QByteArray::fromPercentEncoding(encoded.toLatin1())).isValidUtf8();
}
} // namespace

QList<DroppedPath> DroppedPaths(const QMimeData* data) {
    QList<DroppedPath> paths;
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    paths.reserve(urls.size());
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        // In the system's own form, as the open dialog gives a path.
        QString path = QDir::toNativeSeparators(url.toLocalFile());
        if (!path.isEmpty())
            paths.append({std::move(path), NameIsText(url)});
    }
    return paths;
}

bool AcceptsDrop(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) {
        return url.isLocalFile() && !url.toLocalFile().isEmpty();
    });
}

void DropOnList(FileListModel& list, Prompts& prompts, const QMimeData* data,
                const FileSystem& fileSystem, qsizetype filesPerBatch) {
    GuardedProcedure guard(prompts, FormLocation(QStringLiteral("ListView1_OLEDragDrop")));
    QList<DroppedPath> paths;
    // Step 100: if reading the data throws, the failure is reported, paths stays empty and nothing
    // is added.
    guard.step(100, [&] { paths = DroppedPaths(data); });
    QStringList files;
    const auto addFiles = [&] {
        if (files.isEmpty())
            return;
        guard.step(104, [&] { list.addMany(files); });
        files.clear();
    };
    for (const DroppedPath& dropped : std::as_const(paths)) {
        // Lets window events run between paths, so a long drop keeps the window responsive.
        YieldToWindowEvents();
        const QString& path = dropped.path;
        // A path that is gone by now, or whose name cannot be written as text, is reported and
        // left out; the drop goes on with the next.
        bool isFolder = false;
        bool readable = false;
        guard.step(102, [&] {
            if (!dropped.nameIsText)
                throw AppError(ErrorNumber::General,
                               QStringLiteral("The name of %1 cannot be handled: it is not valid "
                                              "text in this system's encoding.")
                                   .arg(path));
            isFolder = (fileSystem.attributes(path) & FileAttribute::Directory) != 0;
            readable = true;
        });
        // readable becomes true only after the attribute lookup returns. A throw from the name
        // check or from the lookup leaves it false, so the path is skipped.
        if (!readable)
            continue;
        if (!isFolder) {
            files.append(path);
            // With the default of 2000, the 2000th gathered file sends the batch to the list; a
            // batch size of 1 adds each file on its own.
            if (files.size() >= filesPerBatch)
                addFiles();
            continue;
        }
        // Files gathered so far go in before the folder's contents, keeping drop order: dropping
        // files a and b and then folder F gives a, b, then F's files.
        addFiles();
        // The walk reports its failures through the same guard under steps 108, 110 and 112, and
        // hands each folder's matching names to AddFolderEntries.
        WalkFolderTree(path, QStringLiteral("*.*"), prompts, fileSystem,
                       GuardedTreeWalk(guard,
                                       {.findFolders = 108, .readFiles = 110, .takeFiles = 112},
                                       [&](const QString& folder, const QStringList& names) {
                                           AddFolderEntries(list, folder, names, fileSystem);
                                       }));
    }
    // Adds the files that follow the last folder; addFiles does nothing when none are left.
    addFiles();
}
