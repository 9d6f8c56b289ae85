// How much longer "Start Converting" takes for 20 small MP4 files than the same 20 encoder
// commands run back to back with nothing around them.
#include "convert/conversion_batch.h"
#include "filelist/file_list_model.h"
#include "support/fixtures.h"
#include "support/statistics.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
constexpr int FileCount = 20;
constexpr int Runs = 5;
constexpr double TargetRatio = 1.05;

bool MakeClip(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
         QStringLiteral("error"),        QStringLiteral("-y"),
         QStringLiteral("-f"),           QStringLiteral("lavfi"),
         QStringLiteral("-i"),           QStringLiteral("testsrc=size=64x48:rate=10:duration=1"),
         QStringLiteral("-f"),           QStringLiteral("lavfi"),
         QStringLiteral("-i"),           QStringLiteral("sine=frequency=440:duration=1"),
         QStringLiteral("-c:v"),         QStringLiteral("libx264"),
         QStringLiteral("-pix_fmt"),     QStringLiteral("yuv420p"),
         QStringLiteral("-c:a"),         QStringLiteral("aac"),
         QStringLiteral("-shortest"),    path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// One encoder command, started and waited for as plainly as the system allows.
bool RunDirect(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& text : encoded)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RemoveOutputs(const QString& out) {
    QDir folder(out);
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
}

double OwnCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}
} // namespace

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString sources = root.filePath(QStringLiteral("sources"));
    const QString out = root.filePath(QStringLiteral("out"));
    for (const QString& folder : {program, sources, out})
        QDir().mkpath(folder);
    QFile::link(QStringLiteral(REEL_MENCODER_PATH), program + QStringLiteral("/mencoder"));

    const QString clip = sources + QStringLiteral("/clip01.mp4");
    if (!MakeClip(clip)) {
        std::printf("ffmpeg could not make the test clips; nothing measured.\n");
        return 0;
    }
    QStringList files{clip};
    for (int i = 2; i <= FileCount; ++i) {
        files.append(sources + QStringLiteral("/clip%1.mp4").arg(i, 2, 10, QLatin1Char('0')));
        QFile::copy(clip, files.last());
    }

    TestWindow window(program, root.filePath(QStringLiteral("config/Brindleco.ini")));
    Form1& form = *window.form;
    ScriptedPrompts& prompts = window.prompts;
    form.SetShortTitle();
    form.fileList().addMany(files);
    form.Option1->setChecked(true);
    form.Text1->setText(out);
    form.show();

    const QString encoder = EncoderPath(program);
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
        directTimes.push_back(clock.nsecsElapsed() / 1e6);
    };
    const auto runBatch = [&] {
        RemoveOutputs(out);
        prompts.shown.clear();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = OwnCpuMs();
        form.PushButton2_Click();
        batchCpu.push_back(OwnCpuMs() - cpuBefore);
        batchTimes.push_back(clock.nsecsElapsed() / 1e6);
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
    std::printf("Batch overhead: %d files, median of %d runs\n", FileCount, Runs);
    // The single runs show how much a shared machine moves the figures.
    for (int run = 0; run < Runs; ++run)
        std::printf("  run %d: commands %.1f ms, Start Converting %.1f ms\n", run + 1,
                    directTimes[run], batchTimes[run]);
    std::printf("  encoder commands back to back: %.1f ms\n", direct);
    std::printf("  Start Converting:              %.1f ms\n", batch);
    std::printf("  the program's own processor time during it: %.1f ms\n", Median(batchCpu));
    std::printf("  ratio %.3f (target <= %.2f): %s\n", batch / direct, TargetRatio,
                batch / direct <= TargetRatio ? "met" : "NOT met");
    if (!allConverted)
        std::printf("  warning: not every run converted every file\n");
    return 0;
}
