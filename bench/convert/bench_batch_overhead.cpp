// How much longer "Start Converting" takes for 20 small MP4 files than the same 20 encoder
// commands run back to back with nothing around them.
#include "convert/job/encoder_arguments.h"
#include "filelist/file_list_model.h"
#include "support/encoder_runs.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/statistics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int FileCount = 20;
// A shared machine moves a single run by several per cent, more than the target allows: enough
// runs that their middle stands still.
constexpr int Runs = 9;
constexpr double TargetRatio = 1.02;

} // namespace

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);

    TestWindow window;
    const QString sources = window.workFolder(QStringLiteral("sources"));
    const QString out = window.workFolder(QStringLiteral("out"));
    const QStringList files = MakeClips(sources, FileCount);
    if (files.isEmpty()) {
        std::printf("ffmpeg could not make the test clips; nothing measured.\n");
        return 0;
    }

    Form1& form = *window.form;
    ScriptedPrompts& prompts = window.prompts;
    form.SetShortTitle();
    form.fileList().addMany(files);
    Find<QRadioButton>(form, "Option1")->setChecked(true);
    Find<QLineEdit>(form, "Text1")->setText(out);
    form.show();

    const QString encoder = EncoderPath(window.programFolder());
    std::vector<double> batchTimes;
    std::vector<double> directTimes;
    bool allConverted = true;
    std::vector<double> batchCpu;
    const auto runDirect = [&] {
        RemoveOutputs(out);
        QElapsedTimer clock;
        clock.start();
        for (const QString& file : files)
            allConverted &=
                RunDirect(encoder, EncoderArguments(file, out + QStringLiteral("/") +
                                                              QFileInfo(file).completeBaseName() +
                                                              QStringLiteral(".avi")));
        directTimes.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    };
    const auto runBatch = [&] {
        RemoveOutputs(out);
        prompts.shown.clear();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = OwnCpuMs();
        form.PushButton2_Click();
        batchCpu.push_back(OwnCpuMs() - cpuBefore);
        batchTimes.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        allConverted &= prompts.messageTexts() == QStringList{QStringLiteral("Done.")} &&
                        QDir(out).entryList(QDir::Files).size() == FileCount;
    };
    // Alternating which goes first spreads the drift of a shared machine over both.
    for (int run = 0; run < Runs; ++run) {
        if (run % 2 == 0) {
            runDirect();
            runBatch();
        } else {
            runBatch();
            runDirect();
        }
    }

    const double batch = Median(batchTimes);
    const double direct = Median(directTimes);
    // Each run's two halves ran one right after the other, on the machine as it was then; their
    // ratio leaves out the drift between runs that the two medians keep.
    std::vector<double> ratios;
    for (int run = 0; run < Runs; ++run)
        ratios.push_back(batchTimes[run] / directTimes[run]);
    const double ratio = Median(ratios);
    std::printf("Batch overhead: %d files, median of %d runs\n", FileCount, Runs);
    // The single runs show how much a shared machine moves the figures.
    for (int run = 0; run < Runs; ++run)
        std::printf("  run %d: commands %.1f ms, Start Converting %.1f ms, ratio %.3f\n", run + 1,
                    directTimes[run], batchTimes[run], ratios[run]);
    std::printf("  encoder commands back to back: %.1f ms\n", direct);
    std::printf("  Start Converting:              %.1f ms\n", batch);
    std::printf("  the program's own processor time during it: %.1f ms\n", Median(batchCpu));
    std::printf("  ratio of the medians: %.3f\n", batch / direct);
    std::printf("  median of the runs' ratios %.3f (target <= %.2f): %s\n", ratio, TargetRatio,
                ratio <= TargetRatio ? "met" : "NOT met");
    if (!allConverted)
        std::printf("  warning: not every run converted every file\n");
    return 0;
}
