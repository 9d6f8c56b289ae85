// The program's own processor time while "Start Converting" waits for an encoder that takes its
// time, and how soon a batch ends once its encoder has exited.
#include "convert/job/encoder_arguments.h"
#include "filelist/file_list_model.h"
#include "support/encoder_runs.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/shell_script.h"
#include "support/statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <vector>

namespace {
// The program's processor time during the wait must stay below 2 % of one core's time over the
// same wall time.
constexpr double TargetCpuPercent = 2.0;
constexpr double TargetLatencyMs = 20.0;
// An odd count, so the median is a single middle run.
constexpr int LatencyRuns = 21;

// The encoder's place taken by a stand-in that sleeps, then writes a small whole AVI.
void StandInEncoder(const QString& path, const QByteArray& sleep) {
    QFile::remove(path);
    WriteShellScript(path, "sleep " + sleep +
                               "\nfor a in \"$@\"; do out=$a; done\n"
                               "printf 'RIFF\\024\\000\\000\\000AVI LIST\\004\\000\\000\\000"
                               "hdrlLIST\\004\\000\\000\\000movi' > \"$out\"\n");
}
} // namespace

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);
    TestWindow window;
    Form1& form = *window.form;
    const QString source = window.workFolder(QStringLiteral("in")) + QStringLiteral("/clip.mp4");
    QFile(source).open(QIODevice::WriteOnly);
    form.fileList().addMany({source});
    Find<QRadioButton>(form, "Option1")->setChecked(true);
    Find<QLineEdit>(form, "Text1")->setText(window.workFolder(QStringLiteral("out")));
    form.show();
    const QString encoder = EncoderPath(window.programFolder());

    StandInEncoder(encoder, "10");
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = OwnCpuMs();
    form.PushButton2_Click();
    // OwnCpuMs gives milliseconds, turned into seconds here to match wall; 0.05 s over a 10.00 s
    // wait gives 0.50 %.
    const double cpu = (OwnCpuMs() - cpuBefore) / 1000.0;
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double percent = cpu / wall * 100.0;
    std::printf("Idle cost: Start Converting waits %.2f s for an encoder stand-in that sleeps "
                "10 s\n",
                wall);
    std::printf("  own processor time %.3f s = %.2f %% of one core (target < %.1f %%): %s\n", cpu,
                percent, TargetCpuPercent, percent < TargetCpuPercent ? "met" : "NOT met");

    // A sleep of 0 lets the encoder exit at once, so what remains of a batch's time is the
    // program's own work around it.
    StandInEncoder(encoder, "0");
    std::vector<double> batches;
    std::vector<double> direct;
    const QString output = window.workFolder(QStringLiteral("out")) + QStringLiteral("/clip.avi");
    for (int i = 0; i < LatencyRuns; ++i) {
        clock.restart();
        RunDirect(encoder, EncoderArguments(source, output));
        direct.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        window.prompts.shown.clear();
        clock.restart();
        form.PushButton2_Click();
        batches.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    // The difference of the two medians; a batch median of 12.0 ms against 5.0 ms for the direct
    // run gives 7.0 ms.
    const double extra = Median(batches) - Median(direct);
    std::printf("End of wait: a one-file batch whose encoder exits at once, median of %d\n",
                LatencyRuns);
    std::printf("  Start Converting %.2f ms, the encoder started and waited for directly %.2f ms\n",
                Median(batches), Median(direct));
    std::printf("  the batch ends %.2f ms later (target < %.0f ms): %s\n", extra, TargetLatencyMs,
                extra < TargetLatencyMs ? "met" : "NOT met");
    return 0;
}
