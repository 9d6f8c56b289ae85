// How long the installed Windows program takes under Wine to convert a 600 s clip that the encoder
// converts alone (AAC), against the bare mencoder.exe beside it run on the same clip with its
// output captured into a file, as the program captures it.
// Usage: bench_installed_windows PROGRAM_FOLDER CLIP
#include "convert/job/encoder_arguments.h"
#include "support/paired_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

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
    const Paired paired = RunPaired(Runs, out, program, bare);
    if (paired.failed) {
        std::printf("a conversion failed; nothing measured.\n");
        return 1;
    }
    std::printf("600 s clip under Wine, median of %d runs, each beside its command:\n", Runs);
    std::printf("installed program (AAC): %.0f ms against bare mencoder.exe %.0f ms: %.3f x "
                "(the Linux target for this path is at most 1.05 x)\n",
                paired.measured, paired.against, paired.ratio);
    return 0;
}
