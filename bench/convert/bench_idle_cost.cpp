// The program's own processor time while it waits for an encoder that takes its time, and
// how soon the wait ends once the encoder has exited.
#include "app/caption_progress_bar.h"
#include "convert/encoder_runner.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
constexpr double TargetCpuPercent = 2.0;
constexpr double TargetLatencyMs = 20.0;
constexpr int LatencyRuns = 21;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double DirectRunMs(const char* program) {
    QElapsedTimer clock;
    clock.start();
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);
    TestWindow window;
    Form1& form = *window.form;
    form.show();
    CaptionProgressBar& bar = *Find<CaptionProgressBar>(form, "ProgressBar1");

    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = CpuSeconds();
    RunAndWait({.program = QStringLiteral("/bin/sleep"),
                .arguments = {QStringLiteral("10")},
                .progress = &bar,
                .baseText = QStringLiteral("Processing: clip.mp4"),
                .startPosition = 50,
                .itemCount = 2});
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = clock.nsecsElapsed() / 1e9;
    const double percent = cpu / wall * 100.0;
    std::printf("Idle cost: waiting %.2f s for an encoder stand-in that sleeps 10 s\n", wall);
    std::printf("  own processor time %.3f s = %.2f %% of one core (target < %.1f %%): %s\n", cpu,
                percent, TargetCpuPercent, percent < TargetCpuPercent ? "met" : "NOT met");

    std::vector<double> waits;
    std::vector<double> direct;
    for (int i = 0; i < LatencyRuns; ++i) {
        direct.push_back(DirectRunMs("/bin/true"));
        clock.restart();
        RunAndWait({.program = QStringLiteral("/bin/true"),
                    .arguments = {},
                    .progress = &bar,
                    .baseText = {},
                    .startPosition = 0,
                    .itemCount = 1});
        waits.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double extra = Median(waits) - Median(direct);
    std::printf("End of wait: a program that exits at once, median of %d\n", LatencyRuns);
    std::printf("  run and wait %.2f ms, started and waited for directly %.2f ms\n", Median(waits),
                Median(direct));
    std::printf("  the wait ends %.2f ms later (target < %.0f ms): %s\n", extra, TargetLatencyMs,
                extra < TargetLatencyMs ? "met" : "NOT met");
    return 0;
}
