// How long "--convert" takes for a 600 s clip whose sound is decoded first (Opus), against the
// remux a Linux user would otherwise run on the same file, and for a 600 s clip the encoder
// converts alone (AAC), against the bare encoder command.
#include "convert/conversion_batch.h"
#include "support/statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int Runs = 3;
constexpr int ClipSeconds = 600;

// Runs program to its end, its output going nowhere as when the program runs it; false when it
// did not end well.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool Ffmpeg(const QStringList& arguments) {
    return Run(QStringLiteral("ffmpeg"),
               QStringList{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                           QStringLiteral("error"), QStringLiteral("-y")} +
                   arguments);
}

// The median time of runs of body in milliseconds; negative when one failed. Whatever a run
// wrote into out is removed before the next.
double MedianTime(const QString& out, const std::function<bool()>& body) {
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QElapsedTimer clock;
        clock.start();
        if (!body())
            return -1;
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    return Median(times);
}

bool Program(const QString& source, const QString& out) {
    return Run(QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter"),
               {QStringLiteral("--convert"), QStringLiteral("--quiet"),
                QStringLiteral("--output-folder"), out, source});
}

void Print(const char* what, double measured, double against, const char* name, double target) {
    std::printf("%s: %.0f ms against %s %.0f ms: %.2f x (target at most %.2f x)\n", what, measured,
                name, against, measured / against, target);
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    const QString aac = root.filePath(QStringLiteral("aac.mp4"));
    const QString opus = root.filePath(QStringLiteral("opus.mp4"));
    const QString out = root.filePath(QStringLiteral("out"));
    const QString length = QString::number(ClipSeconds);
    if (!Ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("testsrc2=s=320x240:r=25:d=") + length, QStringLiteral("-f"),
                 QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=f=1000:r=48000:d=") + length, QStringLiteral("-c:v"),
                 QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                 QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-ac"),
                 QStringLiteral("2"), aac}) ||
        !Ffmpeg({QStringLiteral("-i"), aac, QStringLiteral("-c:v"), QStringLiteral("copy"),
                 QStringLiteral("-c:a"), QStringLiteral("libopus"), opus})) {
        std::printf("ffmpeg could not make the test clips; nothing measured.\n");
        return 0;
    }
    const QString avi = QDir(out).filePath(QStringLiteral("remux.avi"));
    const double remux = MedianTime(out, [&] {
        return Ffmpeg({QStringLiteral("-i"), opus, QStringLiteral("-map"), QStringLiteral("0:v:0"),
                       QStringLiteral("-map"), QStringLiteral("0:a:0?"), QStringLiteral("-c:v"),
                       QStringLiteral("copy"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                       avi});
    });
    const double decoded = MedianTime(out, [&] { return Program(opus, out); });
    const double bare = MedianTime(out, [&] {
        return Run(QStringLiteral(REEL_PROGRAM_DIR "/mencoder"), EncoderArguments(aac, avi));
    });
    const double plain = MedianTime(out, [&] { return Program(aac, out); });
    if (remux < 0 || decoded < 0 || bare < 0 || plain < 0) {
        std::printf("a conversion failed; nothing measured.\n");
        return 1;
    }
    std::printf("%d s clips, median of %d runs:\n", ClipSeconds, Runs);
    Print("sound decoded (Opus)", decoded, remux, "the ffmpeg remux", 1.2);
    Print("encoder alone (AAC)", plain, bare, "bare mencoder", 1.05);
    return 0;
}
