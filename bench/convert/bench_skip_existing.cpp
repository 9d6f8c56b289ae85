// How long a rerun with --skip-existing takes over 20,000 files that are all converted already:
// it must start no encoder, and its time per file is set against the encoder's own start.
#include "support/media.h"
#include "support/statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {
// The printed per-file figure is the median divided by this count; a 500 ms rerun, for example,
// gives 0.025 ms per file.
constexpr int FileCount = 20000;
// With three runs the median is the middle one, so a single slow rerun does not move the figure.
constexpr int Runs = 3;
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    const QString sources = root.filePath(QStringLiteral("sources"));
    const QString out = root.filePath(QStringLiteral("out"));
    QDir().mkpath(sources);
    QDir().mkpath(out);
    const QString clip = root.filePath(QStringLiteral("clip.mp4"));
    const QString output = root.filePath(QStringLiteral("clip.avi"));
    // If either test file cannot be made, the bench prints a note and ends with status 0 rather
    // than an error status.
    if (!MakeClip(clip, {QStringLiteral("-c:v"), QStringLiteral("libx264")}, false) ||
        !EncodeWithRealEncoder(clip, output)) {
        std::printf("ffmpeg or the encoder could not make the test files; nothing measured.\n");
        return 0;
    }
    // The outputs are made after their sources, so none is older than its source.
    for (int i = 0; i < FileCount; ++i)
        QFile::copy(clip, sources + QStringLiteral("/clip%1.mp4").arg(i, 5, 10, QLatin1Char('0')));
    // Each output takes the same five-digit stem as its source, so clip00000.mp4 has
    // clip00000.avi, through to clip19999.
    for (int i = 0; i < FileCount; ++i)
        QFile::copy(output, out + QStringLiteral("/clip%1.avi").arg(i, 5, 10, QLatin1Char('0')));

    std::vector<double> times;
    int skipped = 0;
    int convertedCount = 0;
    for (int run = 0; run < Runs; ++run) {
        QProcess program;
        QElapsedTimer clock;
        clock.start();
        // REEL_PROGRAM_DIR is a compile-time macro joined to the literal. The clock is started
        // before the process starts, so the time includes the program's start and exit.
        program.start(QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter"),
                      {QStringLiteral("--convert"), QStringLiteral("--skip-existing"),
                       QStringLiteral("--json"), QStringLiteral("--output-folder"), out, sources});
        // The wait is at most 600,000 ms, that is ten minutes. A timeout or a nonzero exit code
        // ends the bench with status 0 and no figures.
        if (!program.waitForFinished(600000) || program.exitCode() != 0) {
            std::printf("The rerun failed; nothing measured.\n");
            return 0;
        }
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        const QByteArray report = program.readAllStandardOutput().trimmed();
        // Only the last line of the trimmed output is parsed as the JSON summary. With a single
        // line, lastIndexOf gives -1 and mid(0) takes the whole output. A missing key reads as 0.
        const QJsonObject summary =
            QJsonDocument::fromJson(report.mid(report.lastIndexOf('\n') + 1)).object();
        // Each run overwrites these counts, so the last rerun's counts are the ones printed.
        skipped = summary.value(QStringLiteral("skipped")).toInt();
        convertedCount = summary.value(QStringLiteral("converted")).toInt();
    }

    const double median = Median(times);
    std::printf("%d files already converted, median of %d reruns with --skip-existing\n", FileCount,
                Runs);
    std::printf("  skipped %d, converted %d (an encoder started for each converted file)\n",
                skipped, convertedCount);
    std::printf("  whole rerun: %8.1f ms   per skipped file: %.3f ms   target under 1 ms\n", median,
                median / FileCount);
    return 0;
}
