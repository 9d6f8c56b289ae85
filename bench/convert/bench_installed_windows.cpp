// How long the installed Windows program takes under Wine to convert a 600 s clip that the encoder
// converts alone (AAC), against the bare mencoder.exe beside it run on the same clip with its
// output captured into a file, as the program captures it.
// Usage: bench_installed_windows PROGRAM_FOLDER CLIP
#include "convert/conversion_batch.h"
#include "support/statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Wine's own start of each process moves single runs by several per cent.
constexpr int Runs = 7;

bool Run(const QString& program, const QStringList& arguments, const QString& output) {
    QProcess process;
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(output, QIODevice::Append);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Milliseconds one run of body took, in a new empty out; negative when it failed.
double TimeOf(const QString& out, const std::function<bool()>& body) {
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    QElapsedTimer clock;
    clock.start();
    return body() ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::printf("Usage: bench_installed_windows PROGRAM_FOLDER CLIP\n");
        return 2;
    }
    const QString folder = QDir::toNativeSeparators(arguments[1]);
    const QString clip = QDir::toNativeSeparators(arguments[2]);
    QTemporaryDir root;
    const QString out = QDir::toNativeSeparators(root.filePath(QStringLiteral("out")));
    const QString capture = root.filePath(QStringLiteral("capture.txt"));
    const QString avi = out + QStringLiteral("\\clip.avi");
    const auto program = [&] {
        return Run(folder + QStringLiteral("\\reelwright-converter.com"),
                   {QStringLiteral("--convert"), QStringLiteral("--quiet"),
                    QStringLiteral("--output-folder"), out, clip},
                   capture);
    };
    const auto bare = [&] {
        return Run(folder + QStringLiteral("\\mencoder.exe"), EncoderArguments(clip, avi), capture);
    };
    std::vector<double> programTimes;
    std::vector<double> bareTimes;
    std::vector<double> ratios;
    for (int run = 0; run < Runs; ++run) {
        // Taking turns at going first, so that neither always finds the clip fresh in the cache.
        double measured = 0;
        double against = 0;
        if (run % 2 == 0) {
            measured = TimeOf(out, program);
            against = TimeOf(out, bare);
        } else {
            against = TimeOf(out, bare);
            measured = TimeOf(out, program);
        }
        if (measured < 0 || against < 0) {
            std::printf("a conversion failed; nothing measured.\n");
            return 1;
        }
        programTimes.push_back(measured);
        bareTimes.push_back(against);
        ratios.push_back(measured / against);
    }
    std::printf("600 s clip under Wine, median of %d runs, each beside its command:\n", Runs);
    std::printf("installed program (AAC): %.0f ms against bare mencoder.exe %.0f ms: %.3f x "
                "(the Linux target for this path is at most 1.05 x)\n",
                Median(programTimes), Median(bareTimes), Median(ratios));
    return 0;
}
