// Adds all files of a generated tree of 5,000 folders and 100,000 files through the window's
// "Add All MP4 File(s) In Folder" button and compares the time with find's on the same tree.
// A number of top folders given as the argument makes a smaller tree, small enough to profile.
#include "filelist/file_list_model.h"
#include "support/find_control.h"
#include "support/find_run.h"
#include "support/fixtures.h"
#include "support/statistics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Each top folder holds 99 sub folders, so the default tree has 50 × 100 = 5,000 folders and 20
// files in each, 100,000 files in all.
constexpr int DefaultTopFolders = 50;
constexpr int SubFoldersEach = 99;
constexpr int FilesPerFolder = 20;
constexpr int Runs = 3;

// The returned count includes the top folders themselves: with 2 top folders it returns 2 × (1 +
// 99) = 200.
int MakeTree(const QString& root, int topFolders) {
    int folders = 0;
    const auto fill = [](const QString& folder) {
        QDir().mkpath(folder);
        for (int f = 0; f < FilesPerFolder; ++f) {
            const QByteArray path =
                QFile::encodeName(folder + QStringLiteral("/clip%1.mp4").arg(f));
            // A file that cannot be created is skipped without a message. The later check compares
            // against folders × FilesPerFolder, so such a gap shows as "no".
            const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                close(fd);
        }
    };
    for (int t = 0; t < topFolders; ++t) {
        const QString top = root + QStringLiteral("/top%1").arg(t);
        fill(top);
        ++folders;
        for (int s = 0; s < SubFoldersEach; ++s) {
            fill(top + QStringLiteral("/sub%1").arg(s));
            ++folders;
        }
    }
    return folders;
}

} // namespace

int main(int argc, char** argv) {
    PreferOffscreenPlatform();
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and std::max raises that to 1 top folder.
    const int topFolders = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultTopFolders;
    QTemporaryDir work;
    const QString tree = work.filePath(QStringLiteral("tree"));
    const int folders = MakeTree(tree, topFolders);
    std::printf("tree: %d folders, %d files\n", folders, folders * FilesPerFolder);

    TestWindow window;
    Form1& form = *window.form;
    ScriptedPrompts& prompts = window.prompts;
    form.SetShortTitle();
    form.showCentred();
    QApplication::processEvents();

    // This first run is not timed. Both find and the button then read a tree already in the cache.
    RunFind(tree); // warms the cache for both
    QList<double> findTimes;
    QList<double> ownTimes;
    QStringList findPaths;
    QStringList listed;
    double worstLateness = 0;
    for (int run = 0; run < Runs; ++run) {
        const FindRun found = RunFind(tree);
        findTimes.append(found.ms);
        findPaths = found.paths;

        form.fileList().clear();
        // Both answers are queued before the click: "*" for the input prompt and the tree for the
        // folder prompt.
        prompts.inputAnswers.enqueue(QStringLiteral("*"));
        prompts.folderAnswers.enqueue(tree);
        QElapsedTimer sinceTick;
        double worstGap = 0;
        QTimer ticker;
        ticker.setInterval(10);
        // A timeout can only fire when the event loop runs. Each timeout records the gap since the
        // last one, so a scan that never returns to the loop shows as one long gap.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worstGap = std::max(worstGap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.start();
        });
        QElapsedTimer clock;
        clock.start();
        ticker.start();
        sinceTick.start();
        Find<QPushButton>(form, "PushButton3")->click();
        // The stretch from the last timeout to the end of the click is measured here too; without
        // it, a scan with no timeouts would report no gap.
        worstGap = std::max(worstGap, double(sinceTick.nsecsElapsed()) / 1e6);
        ownTimes.append(double(clock.nsecsElapsed()) / 1e6);
        ticker.stop();
        // Lateness is the worst gap less the 10 ms interval; a worst gap of 37 ms, for example,
        // counts as 27 ms late.
        worstLateness = std::max(worstLateness, worstGap - 10.0);
        listed = form.fileList().entries();
    }

    const QSet<QString> findSet(findPaths.cbegin(), findPaths.cend());
    const QSet<QString> listedSet(listed.cbegin(), listed.cend());
    // The check requires the same count as find, no duplicates (the set is as large as the list),
    // the same set of paths, and the count the tree was built with. It uses only the last run's
    // results.
    const bool everyFileOnce = listed.size() == findPaths.size() &&
                               listedSet.size() == listed.size() && listedSet == findSet &&
                               listed.size() == folders * FilesPerFolder;
    const double findMs = Median(findTimes);
    const double ownMs = Median(ownTimes);
    std::printf("find -type f -readable: %.1f ms (median of %d)\n", findMs, Runs);
    // The ratio is the median time over find's median; for example, 800 ms against 640 ms gives
    // 1.25 x.
    std::printf("add all with \"*\":      %.1f ms (median of %d), %.2f x find; target at most "
                "1.25 x\n",
                ownMs, Runs, ownMs / findMs);
    std::printf("files listed: %lld, find: %lld, every file once: %s; target yes\n",
                static_cast<long long>(listed.size()), static_cast<long long>(findPaths.size()),
                everyFileOnce ? "yes" : "no");
    std::printf("worst lateness of a 10 ms timer during the scan: %.1f ms; target at most 50 ms\n",
                worstLateness);
    return 0;
}
