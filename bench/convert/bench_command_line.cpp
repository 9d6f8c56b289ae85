// How long "--convert" takes for 20 small MP4 files, one at a time and two at once, against the
// same encoder commands run back to back and two at a time, and how much processor time the
// conversion itself uses while its encoders run.
#include "convert/batch/output_naming.h"
#include "convert/batch/parallel_conversion.h"
#include "convert/job/encoder_arguments.h"
#include "convert/job/job_server.h"
#include "support/encoder_runs.h"
#include "support/statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {
// The number of clips made, and the count of converted files the in-process conversion below must
// reach for allConverted to stay true.
constexpr int FileCount = 20;
// Each of the four timings is taken five times per measurement and reported as its median.
constexpr int Runs = 5;

// The program's "--convert" into out; the time it took, or a negative time when it failed.
double RunProgram(const QStringList& files, const QString& out, int jobs) {
    // The clock starts before the process does, so the time includes the program's own start-up as
    // well as its conversion.
    QProcess program;
    QElapsedTimer clock;
    clock.start();
    // The arguments are the fixed options followed by every source file; for jobs 2 they read
    // "--convert --quiet --output-folder out --jobs 2" and then the files.
    program.start(QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter"),
                  QStringList{QStringLiteral("--convert"), QStringLiteral("--quiet"),
                              QStringLiteral("--output-folder"), out, QStringLiteral("--jobs"),
                              QString::number(jobs)} +
                      files);
    // Waits at most 600000 ms, ten minutes; a timeout or a nonzero exit code both give -1, which
    // the time > 0 checks below turn into a failure.
    if (!program.waitForFinished(600000) || program.exitCode() != 0)
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    const QString sources = root.filePath(QStringLiteral("sources"));
    const QString out = root.filePath(QStringLiteral("out"));
    QDir().mkpath(sources);
    QDir().mkpath(out);
    const QStringList files = MakeClips(sources, FileCount);
    if (files.isEmpty()) {
        std::printf("ffmpeg could not make the test clips; nothing measured.\n");
        return 0;
    }

    const QString encoder = QStringLiteral(REEL_PROGRAM_DIR "/mencoder");
    // The encoder commands are built once, each writing the source's name without its extension
    // plus ".avi" into out, so every run repeats exactly the same work.
    QList<QStringList> commands;
    for (const QString& file : files)
        commands.append(EncoderArguments(
            file, OutputInFolder(out, StripExtension(file) + QStringLiteral(".avi"))));
    std::vector<double> direct, directTwo, oneJob, twoJobs;
    bool allConverted = true;
    // Every run takes its four timings in the same order, and out is emptied before each so no
    // timing finds files left by the one before.
    for (int run = 0; run < Runs; ++run) {
        RemoveOutputs(out);
        QElapsedTimer clock;
        clock.start();
        for (const QStringList& arguments : commands)
            allConverted &= RunDirect(encoder, arguments);
        direct.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        RemoveOutputs(out);
        clock.restart();
        // Two encoders at a time is the baseline for the program's "--jobs 2", as back to back is
        // for "--jobs 1".
        allConverted &= RunDirectSideBySide(encoder, commands, 2);
        directTwo.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        RemoveOutputs(out);
        oneJob.push_back(RunProgram(files, out, 1));
        RemoveOutputs(out);
        twoJobs.push_back(RunProgram(files, out, 2));
    }

    // The conversion engine in this process, reading every encoder's progress as it does on a
    // terminal; the encoders' own time is not ours.
    RemoveOutputs(out);
    int converted = 0;
    // With watchProgress set, each encoder's progress is read in this process, so OwnCpuMs around
    // run() counts the engine's work and not the encoders' time in their own processes.
    ParallelConversion conversion({.sources = files,
                                   .outputFolder = out,
                                   .encoder = encoder,
                                   .jobServer = JobServerPath(QStringLiteral(REEL_PROGRAM_DIR)),
                                   .jobs = 2,
                                   .watchProgress = true});
    // Counts only ends of kind Converted; any other kind of end leaves converted short of
    // FileCount.
    conversion.fileEnded = [&](const FileEnd& end) {
        converted += end.kind == FileEnd::Kind::Converted ? 1 : 0;
    };
    const double cpuBefore = OwnCpuMs();
    conversion.run();
    const double ownCpu = OwnCpuMs() - cpuBefore;

    // A time of -1 from a failed or timed-out program run clears allConverted.
    for (const double time : oneJob)
        allConverted &= time > 0;
    for (const double time : twoJobs)
        allConverted &= time > 0;
    allConverted &= converted == FileCount;
    const double directMs = Median(direct);
    const double directTwoMs = Median(directTwo);
    std::printf("%d files, median of %d runs%s\n", FileCount, Runs,
                allConverted ? "" : " (SOME CONVERSIONS FAILED)");
    std::printf("  back to back:     %8.1f ms\n", directMs);
    std::printf("  two at a time:    %8.1f ms   ratio %.3f x back to back\n", directTwoMs,
                directTwoMs / directMs);
    std::printf("  --jobs 1:         %8.1f ms   ratio %.3f x back to back   target at most "
                "1.02 x\n",
                Median(oneJob), Median(oneJob) / directMs);
    std::printf("  --jobs 2:         %8.1f ms   ratio %.3f x two at a time   target at most "
                "1.05 x\n",
                Median(twoJobs), Median(twoJobs) / directTwoMs);
    // The own processor time is divided by the median back-to-back encoder time; 40 ms against
    // 8000 ms, for example, prints 0.50 %.
    std::printf("  own processor time while encoders run: %.1f ms for %.1f ms of encoder time = "
                "%.2f %% of a core per running encoder   target under 2 %% of a core per "
                "running encoder\n",
                ownCpu, directMs, ownCpu / directMs * 100.0);
    return 0;
}
