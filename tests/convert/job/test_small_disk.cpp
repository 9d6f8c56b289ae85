// Several encoders filling a small disk: a file told as converted is always one that plays
// whole, and every other is told as failed for want of room, with nothing left behind.
#include "support/command_line_run.h"
#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {
constexpr int Runs = 4;
constexpr int Copies = 20;

// A file system of its own size mounted on a folder for as long as it lives; mounting needs
// the right to, which a test run may lack.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes) : m_folder(folder) {
        QDir().mkpath(folder);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                       QStringLiteral("-o"), QStringLiteral("size=%1").arg(bytes),
                                       QStringLiteral("tmpfs"), folder}) == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A clip long enough that the disk fills while encoders write it.
bool MakeLongClip(const QString& path, const QString& sound) {
    return RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=160x120:rate=25:duration=3"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:sample_rate=48000:duration=3"),
                      QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                      QStringLiteral("veryfast"), QStringLiteral("-c:a"), sound, path});
}
} // namespace

class TestSmallDisk : public QObject {
    Q_OBJECT
private slots:
    void convertedMeansWhole() {
        CommandLine command;
        const QString src = command.folder(QStringLiteral("src"));
        const QString plain = src + QStringLiteral("/plain.mp4");
        const QString opus = src + QStringLiteral("/opus.mp4");
        QVERIFY(MakeLongClip(plain, QStringLiteral("aac")));
        QVERIFY(MakeLongClip(opus, QStringLiteral("libopus")));
        const QString whole = command.folder(QStringLiteral("whole"));
        const CommandRun alone = command.run(
            {QStringLiteral("--convert"), QStringLiteral("--output-folder"), whole, plain});
        QCOMPARE(alone.exitCode, 0);
        const qint64 aviBytes = QFileInfo(whole + QStringLiteral("/plain.avi")).size();
        QVERIFY(aviBytes > 0);

        // 20 copies and 3 whose sound is decoded first, on room for about five.
        QStringList sources;
        for (int i = 0; i < Copies + 3; ++i) {
            sources.append(src + QStringLiteral("/copy%1.mp4").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(QFile::copy(i < Copies ? plain : opus, sources.last()));
        }
        const int packets = VideoPackets(plain);
        int converted = 0;
        int failed = 0;
        for (int run = 0; run < Runs; ++run) {
            const QString out = command.work() + QStringLiteral("/small%1").arg(run);
            const SmallDisk disk(out, aviBytes * 5);
            if (!disk.mounted())
                QSKIP("A small file system could not be mounted here.");
            const CommandRun result = command.run(
                QStringList{QStringLiteral("--convert"), QStringLiteral("--jobs"),
                            QStringLiteral("4"), QStringLiteral("--output-folder"), out} +
                sources);
            QVERIFY2(result.exitCode == 0 || result.exitCode == 1, qPrintable(result.errors));
            for (const QString& line : result.lines) {
                if (line.startsWith(QStringLiteral("ok "))) {
                    ++converted;
                    // Sound lost to the full disk fails the file; it is never told as a source
                    // the encoder cannot read.
                    QVERIFY2(!line.contains(QStringLiteral("without sound")), qPrintable(line));
                    const QString output =
                        line.section(QStringLiteral(" -> "), 1).section(QStringLiteral(" ("), 0, 0);
                    QCOMPARE(DecodeErrors(output), QByteArray());
                    QCOMPARE(VideoPackets(output), packets);
                } else if (line.startsWith(QStringLiteral("failed "))) {
                    ++failed;
                    QVERIFY2(line.contains(QStringLiteral("full")), qPrintable(line));
                }
            }
            QCOMPARE(converted + failed, (run + 1) * int(sources.size()));
            // Nothing but whole outputs stands on the disk.
            for (const QString& name : QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                QVERIFY2(name.endsWith(QStringLiteral(".avi")), qPrintable(name));
        }
        QVERIFY(converted > 0);
        QVERIFY(failed > 0);
    }
};

QTEST_GUILESS_MAIN(TestSmallDisk)
#include "test_small_disk.moc"
