// Start to first shown window (offscreen): the main window created, started and shown, until the
// platform reports it exposed. Measured with the shipped skin, hand cursor and a samples folder
// of 1,000 files, against the same start with an empty program folder, in one run.
#include "app/form1.h"
#include "filelist/sample_files.h"
#include "platform/system/settings_store.h"
#include "support/fixtures.h"
#include "support/scripted_prompts.h"
#include "support/statistics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Nine measured starts per scenario, after one unmeasured warm-up round.
constexpr int Runs = 9;
constexpr int SampleCount = 1000;
constexpr double TargetMs = 250.0;

struct Scenario {
    const char* name;
    QString programFolder;
    bool keepRecord; // start with the sample list already recorded
    std::vector<double> times;
    // The count of paths in the stored list after the latest start; each start overwrites it.
    int recorded = 0;
};

double StartOnce(Scenario& scenario, const QString& settingsPath, const QString& desktop) {
    ScriptedPrompts prompts;
    SettingsStore settings(settingsPath);
    QElapsedTimer timer;
    timer.start();
    {
        // The fourth service does nothing and the fifth answers 1, never the 7 that opens the home
        // page. No URL is opened, and the desktop is the temporary folder.
        Form1 form(Form1Services{prompts, settings, scenario.programFolder, [] {}, [] { return 1; },
                                 [](const QUrl&) {}, [desktop] { return desktop; }});
        form.Form_Load();
        form.showCentred();
        // Events are processed in slices of up to 5 ms until the platform reports the window
        // exposed.
        while (!form.windowHandle() || !form.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Read before the checks below, so reading the stored list back is not timed.
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!prompts.shown.isEmpty())
            std::fprintf(stderr, "unexpected message: %s\n", qPrintable(prompts.shown[0].text));
        const QString list = QString::fromUtf8(
            DecodeSampleList(settings.read(SettingKey::Snapshot).toLatin1(), SampleListKey));
        // n separators mean n + 1 paths, and an empty list means none were recorded.
        scenario.recorded = list.isEmpty() ? 0 : static_cast<int>(list.count(QLatin1Char('|'))) + 1;
        return ms;
    }
}

bool Copy(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    return QFile::copy(from, to);
}
} // namespace

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);
    QTemporaryDir root;
    const QString skinned = root.filePath(QStringLiteral("skinned"));
    const QString empty = root.filePath(QStringLiteral("empty"));
    const QString desktop = root.filePath(QStringLiteral("Desktop"));
    QDir().mkpath(empty);
    QDir().mkpath(desktop);
    const QString shipped = QStringLiteral(REEL_PROGRAM_DIR);
    // Only the skin and cursor are copied from the built program; without them the bench explains
    // why and exits with status 0.
    if (!Copy(shipped + QStringLiteral("/x/o.cjs"), skinned + QStringLiteral("/x/o.cjs")) ||
        !Copy(shipped + QStringLiteral("/HAND-M.CUR"), skinned + QStringLiteral("/HAND-M.CUR"))) {
        std::fprintf(stderr, "build the program first: %s lacks its skin or cursor\n",
                     qPrintable(shipped));
        return 0;
    }
    QDir().mkpath(skinned + QStringLiteral("/Samples"));
    // Names are zero-padded to four digits, from Sample clip 0001.mp4 to Sample clip 1000.mp4,
    // each holding six bytes.
    for (int i = 1; i <= SampleCount; ++i) {
        QFile file(skinned +
                   QStringLiteral("/Samples/Sample clip %1.mp4").arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write("sample") != 6)
            return 1;
    }

    // The third scenario, with an empty program folder, is the baseline for the ratio below.
    std::vector<Scenario> scenarios = {
        {"skin, cursor, 1,000 samples recorded at this start", skinned, false, {}},
        {"skin, cursor, 1,000 samples recorded before", skinned, true, {}},
        {"empty program folder", empty, false, {}},
    };
    // One unmeasured start each loads fonts, styles and plugins that every later start reuses.
    for (int run = -1; run < Runs; ++run) {
        for (Scenario& scenario : scenarios) {
            // A fresh settings file for each run and scenario, such as config-3-1.ini for run 2 of
            // the second scenario, so no start sees another start's values.
            const QString settingsPath = root.filePath(
                QStringLiteral("config-%1-%2.ini").arg(run + 1).arg(&scenario - &scenarios[0]));
            if (scenario.keepRecord) {
                SettingsStore settings(settingsPath);
                // Recorded before timing, so Form_Load finds the snapshot not empty and skips
                // recording.
                RecordSampleList(settings, scenario.programFolder);
            }
            const double ms = StartOnce(scenario, settingsPath, desktop);
            // Run -1 is the warm-up, and its time is dropped.
            if (run >= 0)
                scenario.times.push_back(ms);
        }
    }

    std::printf("Start to first shown window, offscreen, median of %d starts each:\n", Runs);
    for (const Scenario& scenario : scenarios)
        std::printf(
            "  %-52s %8.2f ms  (min %.2f, max %.2f; %d sample paths recorded)\n", scenario.name,
            Median(scenario.times), *std::min_element(scenario.times.begin(), scenario.times.end()),
            *std::max_element(scenario.times.begin(), scenario.times.end()), scenario.recorded);
    const double full = Median(scenarios[0].times);
    const double bare = Median(scenarios[2].times);
    std::printf("Ratio (skin and 1,000 samples recorded at start / empty folder): %.2f\n",
                full / bare);
    std::printf("Target: under %.0f ms median with the skin and 1,000 sample paths: %s\n", TargetMs,
                full < TargetMs ? "met" : "NOT met");
    return 0;
}
