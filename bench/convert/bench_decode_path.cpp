// How long "--convert" takes for a 600 s clip whose sound is decoded first (Opus), against the
// remux a Linux user would otherwise run on the same file; for a 600 s clip the encoder
// converts alone (AAC), against the bare encoder command; and for a 600 s clip whose frames
// stand unevenly apart, as phones record them (AAC), whose picture is copied at an even rate
// first, against the plain remux of that file.
#include "convert/job/encoder_arguments.h"
#include "support/paired_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {
// A shared machine moves single runs by several per cent, near the targets' own margins, and a
// burst of load can hold for several runs in a row.
constexpr int Runs = 11;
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

bool Program(const QString& source, const QString& out) {
    return Run(QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter"),
               {QStringLiteral("--convert"), QStringLiteral("--quiet"),
                QStringLiteral("--output-folder"), out, source});
}

// A clip as a phone records it when the light fades: 25 pictures a second for the first half,
// then every other one of them, with AAC sound.
bool MakeUnevenFramesClip(const QString& path) {
    QStringList arguments = QStringLiteral("-f lavfi -i testsrc2=s=320x240:r=25:d=%1 -f lavfi -i "
                                           "sine=f=1000:r=48000:d=%1 -filter_complex")
                                .arg(ClipSeconds)
                                .split(QLatin1Char(' '));
    arguments
        << QStringLiteral("[0:v]select='if(lt(t,%1),1,not(mod(n,2)))'[v]").arg(ClipSeconds / 2)
        << QStringLiteral("-map [v] -map 1:a -vsync vfr -c:v libx264 -preset ultrafast -c:a "
                          "aac -ac 2")
               .split(QLatin1Char(' '))
        << path;
    return Ffmpeg(arguments);
}

void Print(const char* what, const Paired& paired, const char* name, double target) {
    std::printf("%s: %.0f ms against %s %.0f ms: %.3f x (target at most %.2f x): %s\n", what,
                paired.measured, name, paired.against, paired.ratio, target,
                paired.ratio <= target ? "met" : "NOT met");
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    const QString aac = root.filePath(QStringLiteral("aac.mp4"));
    const QString opus = root.filePath(QStringLiteral("opus.mp4"));
    const QString uneven = root.filePath(QStringLiteral("uneven.mp4"));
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
                 QStringLiteral("-c:a"), QStringLiteral("libopus"), opus}) ||
        !MakeUnevenFramesClip(uneven)) {
        std::printf("ffmpeg could not make the test clips; nothing measured.\n");
        return 0;
    }
    const QString avi = QDir(out).filePath(QStringLiteral("remux.avi"));
    const Paired decoded = RunPaired(
        Runs, out, [&] { return Program(opus, out); },
        [&] {
            return Ffmpeg({QStringLiteral("-i"), opus, QStringLiteral("-map"),
                           QStringLiteral("0:v:0"), QStringLiteral("-map"),
                           QStringLiteral("0:a:0?"), QStringLiteral("-c:v"), QStringLiteral("copy"),
                           QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), avi});
        });
    const Paired plain = RunPaired(
        Runs, out, [&] { return Program(aac, out); },
        [&] {
            return Run(QStringLiteral(REEL_PROGRAM_DIR "/mencoder"), EncoderArguments(aac, avi));
        });
    // The same remux as for the decoded sound: an AVI of the picture as it is and the sound as
    // PCM, as the program writes it.
    const auto remuxUneven = [&] {
        return Ffmpeg({QStringLiteral("-i"), uneven, QStringLiteral("-c:v"), QStringLiteral("copy"),
                       QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), avi});
    };
    const Paired unevenFrames = RunPaired(
        Runs, out, [&] { return Program(uneven, out); }, remuxUneven);
    // The encoder's own run on that clip, which every form of the path includes: how near the
    // target the path can come.
    const Paired unevenFloor = RunPaired(
        Runs, out,
        [&] {
            return Run(QStringLiteral(REEL_PROGRAM_DIR "/mencoder"), EncoderArguments(uneven, avi));
        },
        remuxUneven);
    if (decoded.failed || plain.failed || unevenFrames.failed || unevenFloor.failed) {
        std::printf("a conversion failed; nothing measured.\n");
        return 1;
    }
    std::printf("%d s clips, median of %d runs, each beside its command:\n", ClipSeconds, Runs);
    Print("sound decoded (Opus)", decoded, "the ffmpeg remux", 1.2);
    Print("encoder alone (AAC)", plain, "bare mencoder", 1.05);
    Print("uneven frames copied first (AAC)", unevenFrames, "the ffmpeg remux", 1.3);
    std::printf(
        "  bare mencoder on that clip, which the path includes: %.0f ms against the ffmpeg remux "
        "%.0f ms: %.3f x\n",
        unevenFloor.measured, unevenFloor.against, unevenFloor.ratio);
    return 0;
}
