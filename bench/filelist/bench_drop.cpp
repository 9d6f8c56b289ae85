// Drops 100,000 files on the list through real drop events: once as the one folder that holds
// them, once as 100,000 single files. Compares the folder drop with find's on the same folder and
// records how late a 10 ms timer comes meanwhile.
#include "filelist/drop.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/find_control.h"
#include "support/find_run.h"
#include "support/fixtures.h"
#include "support/lateness_probe.h"
#include "support/statistics.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// All 100,000 files go into one folder, so the folder drop lists that one folder's entries.
constexpr int Files = 100000;
constexpr int Runs = 3;

// The paths are returned in creation order, clip0.mp4 to clip99999.mp4. A file that cannot be
// created is skipped silently, but its path is still returned.
QStringList MakeFolder(const QString& folder) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int f = 0; f < Files; ++f) {
        paths.append(folder + QStringLiteral("/clip%1.mp4").arg(f));
        const int fd =
            open(QFile::encodeName(paths.last()).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            close(fd);
    }
    return paths;
}

// One drop's wall time in ms, the probe's lateness and the list's count after the drop.
struct DropRun {
    double ms;
    double latenessMs;
    qsizetype listed;
};

// The list is cleared first, so the count after the drop reflects this drop alone.
DropRun Drop(Form1& form, const QList<QUrl>& urls) {
    form.fileList().clear();
    QMimeData data;
    data.setUrls(urls);
    // Item views take drag and drop events on their viewport, so both events go there and not to
    // the view.
    QWidget* viewport = Find<FileListView>(form, "ListView1")->viewport();
    LatenessProbe probe;
    QElapsedTimer clock;
    clock.start();
    probe.start();
    // sendEvent delivers the event synchronously, so the clock covers the whole handling of the
    // enter and the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // The probe is stopped before the clock is read, so the time also includes stopping the probe.
    const double latenessMs = probe.stop();
    return {double(clock.nsecsElapsed()) / 1e6, latenessMs, form.fileList().count()};
}
} // namespace

int main(int argc, char** argv) {
    PreferOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("one"));
    const QStringList paths = MakeFolder(folder);
    std::printf("folder: %d files\n", Files);

    TestWindow window;
    window.form->SetShortTitle();
    window.form->showCentred();
    QApplication::processEvents();

    // Only the cache warming matters here; the time is discarded.
    RunFind(folder).ms; // warms the cache for both
    // One URL for the folder, against 100,000 URLs for the single-file drop.
    QList<QUrl> folderUrl = {QUrl::fromLocalFile(folder)};
    QList<QUrl> fileUrls;
    for (const QString& path : paths)
        fileUrls.append(QUrl::fromLocalFile(path));

    QList<double> findTimes;
    QList<double> folderTimes;
    QList<double> fileTimes;
    QList<double> pathTimes;
    double folderLateness = 0;
    double fileLateness = 0;
    qsizetype folderListed = 0;
    qsizetype filesListed = 0;
    qsizetype pathsRead = 0;
    for (int run = 0; run < Runs; ++run) {
        findTimes.append(RunFind(folder).ms);
        const DropRun asFolder = Drop(*window.form, folderUrl);
        folderTimes.append(asFolder.ms);
        // Lateness keeps the worst value over the runs, while the listed counts keep only the last
        // run's.
        folderLateness = std::max(folderLateness, asFolder.latenessMs);
        folderListed = asFolder.listed;
        const DropRun asFiles = Drop(*window.form, fileUrls);
        fileTimes.append(asFiles.ms);
        fileLateness = std::max(fileLateness, asFiles.latenessMs);
        filesListed = asFiles.listed;

        // The mime data is built outside the timer, so only DroppedPaths on the 100,000 URLs is
        // timed.
        QMimeData data;
        data.setUrls(fileUrls);
        QElapsedTimer clock;
        clock.start();
        pathsRead = DroppedPaths(&data).size();
        pathTimes.append(double(clock.nsecsElapsed()) / 1e6);
    }

    const double findMs = Median(findTimes);
    const double folderMs = Median(folderTimes);
    std::printf("find -type f -readable:       %.1f ms (median of %d)\n", findMs, Runs);
    // The folder drop is compared with find on the same folder; for example, 800 ms against 640 ms
    // prints 1.25 x.
    std::printf("drop of the folder:           %.1f ms (median of %d), %.2f x find; target at "
                "most 1.25 x\n",
                folderMs, Runs, folderMs / findMs);
    std::printf("  files listed: %lld; target %d\n", static_cast<long long>(folderListed), Files);
    std::printf("  worst lateness of a 10 ms timer: %.1f ms; target at most 50 ms\n",
                folderLateness);
    // No ratio is printed for the single-file drop; only its median time is reported.
    std::printf("drop of %d single files:  %.1f ms (median of %d)\n", Files, Median(fileTimes),
                Runs);
    std::printf("  files listed: %lld; target %d\n", static_cast<long long>(filesListed), Files);
    std::printf("  worst lateness of a 10 ms timer: %.1f ms; target at most 50 ms\n", fileLateness);
    std::printf("reading the dropped paths:    %.1f ms (median of %d) for %lld paths\n",
                Median(pathTimes), Runs, static_cast<long long>(pathsRead));
    return 0;
}
