// Sources whose sound the encoder alone would drop, cut or move against the picture, made by
// ffmpeg as web downloads, edited clips and old phones make them, converted by the window's
// batch and by the command line with the real encoder: the AVI keeps every picture, decodes
// cleanly and keeps its sound in step, or the file is told under the heading that says why.
#include "convert/job/encoder_arguments.h"
#include "convert/media/avi_file.h"
#include "convert/media/byte_source.h"
#include "convert/media/conversion_plan.h"
#include "support/batch_fixture.h"
#include "support/command_line_run.h"
#include "support/media.h"
#include "support/search_path.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <optional>

namespace {
// Every source shows 25 pictures a second for 4 seconds, with a tone from 2 seconds on.
constexpr double FrameSeconds = 0.04;
// How far the AVI's sound may start from where the source plays it: what the remux keeps to,
// whatever the codec puts before its first sample.
constexpr double SoundStepSeconds = 0.005;

QStringList PictureInput(const char* size = "64x48") {
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc=size=%1:rate=25:duration=4").arg(QLatin1String(size))};
}

QStringList ToneInput(double offset = 0) {
    return {QStringLiteral("-itsoffset"),
            QString::number(offset),
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("sine=frequency=440:duration=4,volume=enable='lt(t,2)':volume=0")};
}

const QStringList H264 = {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"),
                          QStringLiteral("25"),   QStringLiteral("-c:a"),    QStringLiteral("aac")};

// A copy of plain.mp4 with its tracks moved or cut by the given options, made without decoding.
QStringList Remuxed(const QString& plain, const QStringList& before, const QStringList& after) {
    return before + QStringList{QStringLiteral("-i"), plain} + after +
           QStringList{QStringLiteral("-c"), QStringLiteral("copy")};
}

// The output of a tool, or empty text when it could not run.
QString ToolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// How many channels a media file's first sound stream has, as ffprobe reads it.
int SoundChannels(const QString& path) {
    return ToolOutput(QStringLiteral("ffprobe"),
                      {QStringLiteral("-v"), QStringLiteral("error"),
                       QStringLiteral("-select_streams"), QStringLiteral("a:0"),
                       QStringLiteral("-show_entries"), QStringLiteral("stream=channels"),
                       QStringLiteral("-of"), QStringLiteral("csv=p=0"), path})
        // AC-3 adds a field of its side data to the line.
        .section(QLatin1Char(','), 0, 0)
        .toInt();
}

// True when GStreamer names the kind of a media file's picture; a tag it does not know it
// names "video/x-avi-unknown", with or without a decoder for the kind.
bool GStreamerKnowsPicture(const QString& path) {
    const QString told = ToolOutput(QStringLiteral("gst-discoverer-1.0"), {path});
    return told.contains(QLatin1String("video")) && !told.contains(QLatin1String("x-avi-unknown"));
}

// A copy of file with count bytes from at overwritten, as a damaged disk leaves them.
bool Overwritten(const QString& file, const QString& copy, qint64 at, qint64 count) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    if (at < 0 || at + count > bytes.size())
        return false;
    bytes.replace(at, count, QByteArray(count, 'Z'));
    QFile out(copy);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

QStringList SoundCodec(const char* codec) {
    return {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-g"),
            QStringLiteral("25"),   QStringLiteral("-strict"), QStringLiteral("-2"),
            QStringLiteral("-c:a"), QLatin1String(codec)};
}

// Ten seconds as a phone records them: 25 pictures a second, then 12.5 from 5 seconds on, with a
// white flash on black and a 1 kHz tone burst together at 2.0 and 7.2 seconds; the given sound
// options, or none for no sound. Without B-frames unless asked for, since they delay each picture
// of an AVI as ffmpeg decodes it by as many frames.
QStringList UnevenFramesSource(const QStringList& sound, int bFrames = 0) {
    const QStringList picture = {QStringLiteral("-f"), QStringLiteral("lavfi"),
                                 QStringLiteral("-i"),
                                 QStringLiteral("color=c=black:size=64x48:rate=25:duration=10")};
    const QString flashes =
        QStringLiteral("[0:v]drawbox=c=white:t=fill:enable='between(t,2,2.03)+between(t,7.2,7.23)',"
                       "select='if(lt(t,5),1,not(mod(n,2)))'[v]");
    const QStringList frames = {QStringLiteral("-vsync"), QStringLiteral("vfr"),
                                QStringLiteral("-c:v"),   QStringLiteral("libx264"),
                                QStringLiteral("-bf"),    QString::number(bFrames)};
    if (sound.isEmpty())
        return picture +
               QStringList{QStringLiteral("-filter_complex"), flashes, QStringLiteral("-map"),
                           QStringLiteral("[v]")} +
               frames;
    return picture +
           QStringList{QStringLiteral("-f"),
                       QStringLiteral("lavfi"),
                       QStringLiteral("-i"),
                       QStringLiteral("sine=frequency=1000:sample_rate=48000:duration=10"),
                       QStringLiteral("-filter_complex"),
                       flashes + QStringLiteral(";[1:a]volume=enable='not(between(t,2,2.1)+"
                                                "between(t,7.2,7.3))':volume=0[a]"),
                       QStringLiteral("-map"),
                       QStringLiteral("[v]"),
                       QStringLiteral("-map"),
                       QStringLiteral("[a]")} +
           frames + sound;
}

// Eight seconds at 25 pictures a second, with a white flash on black and a 1 kHz tone burst
// together at 1, 5 and 7 seconds, a key frame every second and no B-frames; the given sound
// options.
QStringList FlashesEverySoOftenSource(const QStringList& sound) {
    return QStringList{
               QStringLiteral("-f"),
               QStringLiteral("lavfi"),
               QStringLiteral("-i"),
               QStringLiteral("color=c=black:size=64x48:rate=25:duration=8"),
               QStringLiteral("-f"),
               QStringLiteral("lavfi"),
               QStringLiteral("-i"),
               QStringLiteral("sine=frequency=1000:sample_rate=48000:duration=8"),
               QStringLiteral("-filter_complex"),
               QStringLiteral("[0:v]drawbox=c=white:t=fill:enable='between(t,1,1.03)+"
                              "between(t,5,5.03)+between(t,7,7.03)'[v];[1:a]volume=enable='not("
                              "between(t,1,1.1)+between(t,5,5.1)+between(t,7,7.1))':volume=0[a]"),
               QStringLiteral("-map"),
               QStringLiteral("[v]"),
               QStringLiteral("-map"),
               QStringLiteral("[a]"),
               QStringLiteral("-c:v"),
               QStringLiteral("libx264"),
               QStringLiteral("-g"),
               QStringLiteral("25"),
               QStringLiteral("-bf"),
               QStringLiteral("0")} +
           sound;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Engine { Window, CommandLine };

// Converts source alone into folder out; answers what the engine told, its lines joined by
// "|".
QString ConvertAlone(Engine engine, const QString& source, const QString& out) {
    if (engine == Engine::Window) {
        Batch batch;
        batch.choose(Save::ToFolder, out);
        batch.list.add(source);
        batch.run();
        return batch.told.join(QLatin1Char('|'));
    }
    CommandLine command;
    return command
        .run({QStringLiteral("--convert"), QStringLiteral("--output-folder"), out, source})
        .lines.join(QLatin1Char('|'));
}

} // namespace

class TestSoundAndPicture : public QObject {
    Q_OBJECT

    QTemporaryDir m_sources;
    QTemporaryDir m_noDecoder;

    QString source(const char* name) const { return m_sources.filePath(QLatin1String(name)); }

private slots:
    void initTestCase() {
        const QString plain = source("plain.mp4");
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput() + H264 + QStringList{plain}));
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput() +
                          QStringList{QStringLiteral("-c:v"), QStringLiteral("libvpx-vp9"),
                                      QStringLiteral("-c:a"), QStringLiteral("libopus"),
                                      source("opus.mp4")}));
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput(1.5) + H264 +
                          QStringList{source("late-sound.mp4")}));
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput(5) + H264 +
                          QStringList{source("sound-after-picture.mp4")}));
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {QStringLiteral("-itsoffset"), QStringLiteral("0.5")},
                    {QStringLiteral("-i"), plain, QStringLiteral("-map"), QStringLiteral("0:v"),
                     QStringLiteral("-map"), QStringLiteral("1:a")}) +
            QStringList{source("late-picture.mp4")}));
        QVERIFY(RunFfmpeg(Remuxed(plain, {QStringLiteral("-ss"), QStringLiteral("1.3")}, {}) +
                          QStringList{source("edited.mp4")}));
        // One key frame and B-frames: the cut keeps the 1.3 seconds of frames before its first
        // shown one, and the sound under them.
        const QString keyFrameOnly = source("key-frame-only.mp4");
        QVERIFY(RunFfmpeg(
            PictureInput() + ToneInput() +
            QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-bf"),
                        QStringLiteral("3"), QStringLiteral("-g"), QStringLiteral("250"),
                        QStringLiteral("-c:a"), QStringLiteral("aac"), keyFrameOnly}));
        QVERIFY(
            RunFfmpeg(Remuxed(keyFrameOnly, {QStringLiteral("-ss"), QStringLiteral("1.3")}, {}) +
                      QStringList{source("cut-after-key-frame.mp4")}));
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {}, {QStringLiteral("-bsf:a"), QStringLiteral("noise=amount=20")}) +
            QStringList{source("damaged-sound.mp4")}));
        QVERIFY(RunFfmpeg(PictureInput("176x144") + ToneInput() +
                          QStringList{QStringLiteral("-c:v"), QStringLiteral("h263"),
                                      QStringLiteral("-c:a"), QStringLiteral("aac"),
                                      source("phone.3gp")}));
        QVERIFY(RunFfmpeg(ToneInput() + QStringList{QStringLiteral("-c:a"), QStringLiteral("aac"),
                                                    source("sound-only.mp4")}));
        for (const char* codec : {"alac", "flac", "ac3", "eac3"})
            QVERIFY(RunFfmpeg(PictureInput() + ToneInput() + SoundCodec(codec) +
                              QStringList{source(codec) + QStringLiteral(".mp4")}));
        // Sound at other rates, where the samples before AAC's first one and an AC-3 frame last
        // less or more.
        for (const auto& [codec, rate] : {std::pair{"aac", "96000"}, std::pair{"ac3", "44100"}})
            QVERIFY(RunFfmpeg(PictureInput() + ToneInput() + SoundCodec(codec) +
                              QStringList{QStringLiteral("-ar"), QLatin1String(rate),
                                          source(codec) + QLatin1Char('-') + QLatin1String(rate) +
                                              QStringLiteral(".mp4")}));
        for (const char* codec : {"aac", "ac3"})
            QVERIFY(RunFfmpeg(
                PictureInput() + ToneInput() + SoundCodec(codec) +
                QStringList{QStringLiteral("-ac"), QStringLiteral("6"),
                            source("surround-") + QLatin1String(codec) + QStringLiteral(".mp4")}));
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput() +
                          QStringList{QStringLiteral("-c:v"), QStringLiteral("libx265"),
                                      QStringLiteral("-tag:v"), QStringLiteral("hvc1"),
                                      QStringLiteral("-c:a"), QStringLiteral("aac"),
                                      source("hevc.mp4")}));
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput() +
                          QStringList{QStringLiteral("-c:v"), QStringLiteral("libaom-av1"),
                                      QStringLiteral("-cpu-used"), QStringLiteral("8"),
                                      QStringLiteral("-c:a"), QStringLiteral("aac"),
                                      source("av1.mp4")}));
        QVERIFY(RunFfmpeg(PictureInput() + ToneInput() +
                          QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                      QStringLiteral("-c:a"), QStringLiteral("aac"),
                                      source("mpeg4.mp4")}));
        // A phone held upright: its picture is stored on its side and players turn it 90
        // degrees clockwise. ffmpeg's tag counts the other way round; the other file is turned
        // 270 degrees.
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {}, {QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=270")}) +
            QStringList{source("rotated.mp4")}));
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {}, {QStringLiteral("-metadata:s:v:0"), QStringLiteral("rotate=90")}) +
            QStringList{source("rotated-back.mp4")}));
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {},
                    {QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"),
                     QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("0:a")}) +
            QStringList{source("two-pictures.mp4")}));
        {
            QFile subtitles(source("subtitles.srt"));
            QVERIFY(subtitles.open(QIODevice::WriteOnly));
            subtitles.write("1\n00:00:01,000 --> 00:00:02,000\nHello\n");
        }
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {},
                    {QStringLiteral("-i"), source("subtitles.srt"), QStringLiteral("-map"),
                     QStringLiteral("0"), QStringLiteral("-map"), QStringLiteral("1")}) +
            QStringList{QStringLiteral("-c:s"), QStringLiteral("mov_text"),
                        source("subtitled.mp4")}));
        // Downloads cut off in their media data, with the movie box first as streaming sites
        // put it: the file lacks the later frames its tables list.
        const QString fastStart = source("fast-start.mp4");
        QVERIFY(RunFfmpeg(
            Remuxed(plain, {}, {QStringLiteral("-movflags"), QStringLiteral("faststart")}) +
            QStringList{fastStart}));
        QVERIFY(RunFfmpeg(Remuxed(plain, {},
                                  {QStringLiteral("-an"), QStringLiteral("-movflags"),
                                   QStringLiteral("faststart")}) +
                          QStringList{source("fast-start-silent.mp4")}));
        for (const char* name : {"fast-start", "fast-start-silent"}) {
            const QString cut = source(name) + QStringLiteral("-cut.mp4");
            QVERIFY(QFile::copy(source(name) + QStringLiteral(".mp4"), cut));
            QVERIFY(QFile::resize(cut, QFileInfo(cut).size() * 6 / 10));
        }
        // A movie header whose picture chunk offsets from the third on point past the file.
        {
            QFile file(fastStart);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            const qsizetype offsets = bytes.indexOf("stco");
            QVERIFY(offsets > 0);
            const quint32 count = qFromBigEndian<quint32>(bytes.constData() + offsets + 8);
            QVERIFY(count > 4);
            for (quint32 chunk = 2; chunk < count; ++chunk)
                qToBigEndian<quint32>(0x7ffffff0, bytes.data() + offsets + 12 + chunk * 4);
            QFile damaged(source("damaged-offsets.mp4"));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            QCOMPARE(damaged.write(bytes), bytes.size());
        }
        QVERIFY(
            RunFfmpeg(Remuxed(plain, {},
                              {QStringLiteral("-i"), source("ac3.mp4"), QStringLiteral("-map"),
                               QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("0:a"),
                               QStringLiteral("-map"), QStringLiteral("1:a")}) +
                      QStringList{source("two-sounds.mp4")}));
        // A download cut off in its media data, before the movie box that ffmpeg writes last.
        QVERIFY(QFile::copy(plain, source("cut-download.mp4")));
        QVERIFY(QFile::resize(source("cut-download.mp4"), QFileInfo(plain).size() * 6 / 10));
        // 200 bytes overwritten from the start of the sound track's box on: the encoder finds
        // no sound, and nothing left of the header says there was any; or from the start of
        // the movie box's contents, which leaves no track to read.
        QFile plainFile(plain);
        QVERIFY(plainFile.open(QIODevice::ReadOnly));
        const QByteArray plainBytes = plainFile.readAll();
        const qsizetype soundTrack = plainBytes.indexOf("trak", plainBytes.indexOf("trak") + 4) - 4;
        QVERIFY(soundTrack > 0);
        QVERIFY(Overwritten(plain, source("damaged-header.mp4"), soundTrack, 200));
        QVERIFY(Overwritten(plain, source("unreadable-header.mp4"), plainBytes.indexOf("moov") + 4,
                            200));
        QVERIFY(RunFfmpeg(UnevenFramesSource({QStringLiteral("-c:a"), QStringLiteral("aac")}) +
                          QStringList{source("uneven-frames.mp4")}));
        QVERIFY(RunFfmpeg(UnevenFramesSource({QStringLiteral("-c:a"), QStringLiteral("libopus")}) +
                          QStringList{source("uneven-frames-opus.mp4")}));
        QVERIFY(
            RunFfmpeg(UnevenFramesSource({}) + QStringList{source("uneven-frames-silent.mp4")}));
        QVERIFY(RunFfmpeg(UnevenFramesSource({QStringLiteral("-c:a"), QStringLiteral("aac")}, 3) +
                          QStringList{source("uneven-frames-reordered.mp4")}));
        QVERIFY(RunFfmpeg(
            Remuxed(source("uneven-frames.mp4"),
                    {QStringLiteral("-itsoffset"), QStringLiteral("0.5")},
                    {QStringLiteral("-i"), source("uneven-frames.mp4"), QStringLiteral("-map"),
                     QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a")}) +
            QStringList{source("uneven-frames-late-picture.mp4")}));
        // Edited by cutting 2 to 4 seconds out of the middle, and 3 to 4 of the uneven frames;
        // the uncut files are what the AVIs, which keep every part, must play like.
        for (const char* codec : {"aac", "libopus"}) {
            const QString uncut = source("uncut-") + QLatin1String(codec) + QStringLiteral(".mp4");
            QVERIFY(RunFfmpeg(
                FlashesEverySoOftenSource({QStringLiteral("-c:a"), QLatin1String(codec)}) +
                QStringList{uncut}));
            QVERIFY(CutOutOfTheMiddle(
                uncut, source("cut-out-") + QLatin1String(codec) + QStringLiteral(".mp4"), 2, 4));
        }
        QVERIFY(CutOutOfTheMiddle(source("uneven-frames.mp4"), source("uneven-frames-cut-out.mp4"),
                                  3, 4));
        // Named as the job's own copy of its frames once was.
        QVERIFY(QFile::copy(source("uneven-frames.mp4"), source("frames.mp4")));
        QVERIFY(m_noDecoder.isValid());
    }

    // What the boxes say decides the plan; a file whose tracks start together and whose sound
    // the encoder reads keeps today's command exactly.
    void plansFromTheBoxes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hasPicture");
        QTest::addColumn<bool>("startsApart");
        QTest::addColumn<bool>("decodeSound");
        QTest::addColumn<QString>("videoTag");
        // Every track is read whole, its edit list left aside.
        QTest::addColumn<bool>("wholeMedia");
        QTest::newRow("plain") << "plain.mp4" << true << false << false << "" << false;
        QTest::newRow("damaged sound")
            << "damaged-sound.mp4" << true << false << false << "" << false;
        QTest::newRow("opus") << "opus.mp4" << true << false << true << "" << false;
        QTest::newRow("late sound") << "late-sound.mp4" << true << true << true << "" << false;
        QTest::newRow("late picture") << "late-picture.mp4" << true << true << true << "" << false;
        QTest::newRow("edit list") << "edited.mp4" << true << true << true << "" << false;
        QTest::newRow("cut after key frame")
            << "cut-after-key-frame.mp4" << true << true << true << "" << false;
        QTest::newRow("phone") << "phone.3gp" << true << false << false << "H263" << false;
        QTest::newRow("sound only") << "sound-only.mp4" << false << false << false << "" << false;
        QTest::newRow("ALAC") << "alac.mp4" << true << false << false << "" << false;
        QTest::newRow("FLAC") << "flac.mp4" << true << false << false << "" << false;
        QTest::newRow("HEVC") << "hevc.mp4" << true << false << false << "hvc1" << false;
        QTest::newRow("rotated") << "rotated.mp4" << true << false << false << "" << false;
        QTest::newRow("part cut out") << "cut-out-aac.mp4" << true << false << false << "" << true;
        QTest::newRow("part cut out, Opus")
            << "cut-out-libopus.mp4" << true << false << true << "" << true;
    }
    void plansFromTheBoxes() {
        QFETCH(QString, name);
        QFETCH(bool, hasPicture);
        QFETCH(bool, startsApart);
        QFETCH(bool, decodeSound);
        QFETCH(QString, videoTag);
        QFETCH(bool, wholeMedia);
        const QString path = m_sources.filePath(name);
        const ConversionPlan plan = PlanFor(path, true);
        QCOMPARE(plan.wholeMedia, wholeMedia);
        QCOMPARE(plan.hasPicture, hasPicture);
        QCOMPARE(plan.startsApart, startsApart);
        QCOMPARE(plan.decodeSound, decodeSound);
        QCOMPARE(plan.videoTag, videoTag);
        QVERIFY(!PlanFor(path, false).decodeSound);
        if (!decodeSound && videoTag.isEmpty() && !plan.keepEveryFrame && !wholeMedia)
            QCOMPARE(PlannedEncoderArguments(path, QStringLiteral("/o/x.avi"), plan),
                     EncoderArguments(path, QStringLiteral("/o/x.avi")));
    }

    // A picture whose frames stand unevenly apart is copied at the rate its camera ran at when it
    // ran fastest; one whose frames stand evenly, jitter and all, is left to the encoder.
    void plansAnEvenRateForUnevenFrames_data() {
        QTest::addColumn<quint32>("timescale");
        QTest::addColumn<QList<quint32>>("runs"); // count, length, count, length...
        QTest::addColumn<QString>("rate");
        QTest::newRow("even") << 12800u << QList<quint32>{250, 512} << "";
        QTest::newRow("jitter") << 90000u
                                << QList<quint32>{1, 3000, 1, 2999, 1, 3001, 1, 3000, 100, 3000}
                                << "";
        QTest::newRow("last frame longer") << 12800u << QList<quint32>{249, 512, 1, 5120} << "";
        QTest::newRow("25, then 12.5") << 12800u << QList<quint32>{125, 512, 62, 1024} << "25/1";
        QTest::newRow("mostly 12.5") << 12800u << QList<quint32>{30, 512, 200, 1024} << "25/1";
        // A phone's two minutes: 5 seconds at 25, then 12.5.
        QTest::newRow("25 for a moment")
            << 12800u << QList<quint32>{125, 512, 1437, 1024} << "25/1";
        QTest::newRow("uneven, with jitter")
            << 90000u << QList<quint32>{1, 2999, 50, 3000, 1, 3001, 100, 6000} << "30/1";
        QTest::newRow("one dropped frame")
            << 90000u << QList<quint32>{100, 3003, 1, 6006, 100, 3003} << "30000/1001";
    }
    void plansAnEvenRateForUnevenFrames() {
        QFETCH(quint32, timescale);
        QFETCH(QList<quint32>, runs);
        QFETCH(QString, rate);
        Mp4Track picture;
        picture.handler = "vide";
        picture.sampleEntry = "avc1";
        picture.timescale = timescale;
        for (qsizetype i = 0; i + 1 < runs.size(); i += 2)
            picture.sampleRuns.append({runs[i], runs[i + 1]});
        const ConversionPlan plan = PlanConversion(Mp4Movie{{picture}}, true);
        QCOMPARE(plan.frameRate, rate);
        QCOMPARE(plan.videoTag, rate.isEmpty() ? QString() : QStringLiteral("H264"));
        // The copy needs ffmpeg; without it the uneven frames are still known, to be told.
        const ConversionPlan withoutCopier = PlanConversion(Mp4Movie{{picture}}, false);
        QCOMPARE(withoutCopier.frameRate, QString());
        QCOMPARE(withoutCopier.unevenFrames, !rate.isEmpty());
    }

    // Every frame keeps its time: where the source's frames stand further apart than the AVI's,
    // empty frames fill the gap; the flash and the tone stay together to the end, and nothing
    // of the copy is left beside the AVI.
    void unevenFramesStayInStep_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("name");
        // How long the source shows its picture after its sound: the AVI starts with the
        // picture, so each tone is heard that much before its flash.
        QTest::addColumn<double>("pictureLate");
        for (const auto& [engine, label] : {std::pair{Engine::Window, "window"},
                                            std::pair{Engine::CommandLine, "command line"}}) {
            for (const char* name : {"uneven-frames.mp4", "uneven-frames-opus.mp4",
                                     "uneven-frames-silent.mp4", "frames.mp4"})
                QTest::addRow("%s: %s", label, name)
                    << int(engine) << QString::fromLatin1(name) << 0.0;
            QTest::addRow("%s: late picture", label)
                << int(engine) << QStringLiteral("uneven-frames-late-picture.mp4") << 0.5;
        }
    }
    void unevenFramesStayInStep() {
        QFETCH(int, engine);
        QFETCH(QString, name);
        QFETCH(double, pictureLate);
        const QString path = m_sources.filePath(name);
        QCOMPARE(PlanFor(path, true).frameRate, QStringLiteral("25/1"));
        QTemporaryDir out;
        const QString avi =
            out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".avi"));
        const QString result = ConvertAlone(Engine(engine), path, out.path());
        QCOMPARE(result, Engine(engine) == Engine::Window
                             ? QStringLiteral("Done.")
                             : QStringLiteral("ok %1 -> %2|1 converted, 0 failed").arg(path, avi));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(avi).fileName()});
        QCOMPARE(DecodeErrors(avi), QByteArray());
        QCOMPARE(VideoFrames(avi), VideoPackets(path));
        QCOMPARE(VideoTag(avi), QStringLiteral("H264"));
        const PictureLength length = PictureLengthOf(avi);
        QCOMPARE(length.rate, 25.0);
        QCOMPARE(length.frames, qRound(PictureLengthOf(path).seconds * 25));
        const QList<double> flashes = FlashTimes(avi);
        QCOMPARE(flashes.size(), 2);
        QVERIFY2(
            std::abs(flashes[0] - 2.0) <= 0.001 && std::abs(flashes[1] - 7.2) <= 0.001,
            qPrintable(QStringLiteral("flashes at %1 and %2 s").arg(flashes[0]).arg(flashes[1])));
        if (name.contains(QLatin1String("silent")))
            return;
        const QList<double> tones = ToneStarts(avi);
        QVERIFY(tones.size() >= 2);
        for (int burst = 0; burst < 2; ++burst)
            QVERIFY2(std::abs(tones[burst] + pictureLate - flashes[burst]) <= FrameSeconds,
                     qPrintable(QStringLiteral("tone at %1 s, flash at %2 s")
                                    .arg(tones[burst])
                                    .arg(flashes[burst])));
    }

    // A source whose edit list cuts a part out of the middle plays that part too, since an AVI
    // keeps no edit list, and that is told; its sound stays in step with its picture all
    // through, as in the uncut file, whether ffmpeg decodes the sound or copies the frames, or is
    // not there and the encoder converts alone.
    void cutOutPartsPlayInStep_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uncut");
        QTest::addColumn<bool>("decoder");
        for (const auto& [engine, label] : {std::pair{Engine::Window, "window"},
                                            std::pair{Engine::CommandLine, "command line"}}) {
            QTest::addRow("%s: AAC", label) << int(engine) << QStringLiteral("cut-out-aac.mp4")
                                            << QStringLiteral("uncut-aac.mp4") << true;
            QTest::addRow("%s: AAC, without ffmpeg", label)
                << int(engine) << QStringLiteral("cut-out-aac.mp4")
                << QStringLiteral("uncut-aac.mp4") << false;
            QTest::addRow("%s: Opus, decoded", label)
                << int(engine) << QStringLiteral("cut-out-libopus.mp4")
                << QStringLiteral("uncut-libopus.mp4") << true;
            QTest::addRow("%s: uneven frames, copied", label)
                << int(engine) << QStringLiteral("uneven-frames-cut-out.mp4")
                << QStringLiteral("uneven-frames.mp4") << true;
        }
    }
    void cutOutPartsPlayInStep() {
        QFETCH(int, engine);
        QFETCH(QString, name);
        QFETCH(QString, uncut);
        QFETCH(bool, decoder);
        const QString path = m_sources.filePath(name);
        const QString reference = m_sources.filePath(uncut);
        QTemporaryDir out;
        const QString avi =
            out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".avi"));
        QString result;
        {
            std::optional<SearchPath> withoutDecoder;
            if (!decoder)
                withoutDecoder.emplace(m_noDecoder.path());
            result = ConvertAlone(Engine(engine), path, out.path());
        }
        const QString note =
            QStringLiteral("plays the parts its edit list cuts out: an AVI keeps no edit list");
        QCOMPARE(
            result,
            Engine(engine) == Engine::Window
                ? QStringLiteral("Done.\n\nconverted, but an AVI cannot hold all "
                                 "of it:\n%1: %2")
                      .arg(path, note)
                : QStringLiteral("ok %1 -> %2 (%3)|1 converted, 0 failed").arg(path, avi, note));
        QCOMPARE(DecodeErrors(avi), QByteArray());
        QCOMPARE(VideoFrames(avi), VideoPackets(reference));
        // The sound the AVI is checked against, lest it come out much shorter, is the whole.
        std::optional<double> sound;
        QVERIFY(CheckFileBytes(avi, [&sound](const ByteSource& file) {
            sound = AviSoundSeconds(file);
            return true;
        }));
        QVERIFY(sound);
        const double expected = PlanFor(path, true).soundSeconds;
        QVERIFY2(
            std::abs(*sound - expected) <= 0.1,
            qPrintable(QStringLiteral("%1 s of sound, %2 s expected").arg(*sound).arg(expected)));
        const QList<double> flashes = FlashTimes(avi);
        const QList<double> uncutFlashes = FlashTimes(reference);
        QCOMPARE(flashes.size(), uncutFlashes.size());
        const QList<double> tones = ToneStarts(avi);
        const QList<double> uncutTones = ToneStarts(reference);
        QVERIFY(tones.size() >= flashes.size() && uncutTones.size() >= flashes.size());
        for (qsizetype burst = 0; burst < flashes.size(); ++burst) {
            QVERIFY2(std::abs(flashes[burst] - uncutFlashes[burst]) <= 0.001,
                     qPrintable(QStringLiteral("flash at %1 s, uncut at %2 s")
                                    .arg(flashes[burst])
                                    .arg(uncutFlashes[burst])));
            QVERIFY2(std::abs(tones[burst] - uncutTones[burst]) <= FrameSeconds,
                     qPrintable(QStringLiteral("tone at %1 s, uncut at %2 s")
                                    .arg(tones[burst])
                                    .arg(uncutTones[burst])));
        }
    }

    void avisPlayLikeTheirSources_data() {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("name");
        // What the engine tells beyond a plain success; empty for none.
        QTest::addColumn<QString>("told");
        for (const auto& [engine, label] : {std::pair{Engine::Window, "window"},
                                            std::pair{Engine::CommandLine, "command line"}}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", label, name)
                       << int(engine) << QString::fromLatin1(name);
            };
            row("plain.mp4") << "";
            row("opus.mp4") << "";
            row("late-sound.mp4") << "";
            row("late-picture.mp4") << "";
            row("edited.mp4") << "";
            row("cut-after-key-frame.mp4") << "";
            row("sound-after-picture.mp4") << "";
            row("phone.3gp") << "";
            // The encoder drops frames to keep the damaged sound in step, and that is told.
            row("damaged-sound.mp4")
                << (engine == Engine::Window ? "converted with much less sound than the source"
                                             : "(much less sound than the source; kept 92 of 100 "
                                               "picture frames: the encoder dropped the others to "
                                               "keep the sound in step)");
            row("sound-only.mp4") << "it has no video track: an AVI needs a picture";
            for (const char* name :
                 {"alac.mp4", "flac.mp4", "ac3.mp4", "eac3.mp4", "aac-96000.mp4", "ac3-44100.mp4",
                  "surround-aac.mp4", "surround-ac3.mp4", "hevc.mp4", "av1.mp4", "mpeg4.mp4"})
                row(name) << "";
            row("rotated.mp4") << "plays turned 90 degrees: an AVI keeps no rotation";
            row("rotated-back.mp4") << "plays turned 270 degrees: an AVI keeps no rotation";
            row("two-pictures.mp4") << "kept the first of 2 video tracks";
            row("subtitled.mp4") << "left out its subtitles";
            // The movie box lists 100 frames; the AVI holds those the file has.
            row("fast-start-cut.mp4") << "of 100 picture frames";
            row("fast-start-silent-cut.mp4") << "of 100 picture frames";
            row("damaged-offsets.mp4") << "of 100 picture frames";
            row("two-sounds.mp4") << "kept the first of 2 sound tracks";
            row("uneven-frames-reordered.mp4")
                << "some players may play its sound late where its frame rate drops";
            row("cut-download.mp4") << "it is cut short or damaged: its movie header is missing";
            row("unreadable-header.mp4")
                << "it is cut short or damaged: its movie header is missing";
            row("damaged-header.mp4")
                << (engine == Engine::Window
                        ? "converted without sound"
                        : "(without sound: the encoder cannot read its audio)");
        }
    }
    void avisPlayLikeTheirSources() {
        QFETCH(int, engine);
        QFETCH(QString, name);
        QFETCH(QString, told);
        const QString path = m_sources.filePath(name);
        QTemporaryDir out;
        const QString avi =
            out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".avi"));
        const QString result = ConvertAlone(Engine(engine), path, out.path());
        if (!told.isEmpty()) {
            QVERIFY2(result.contains(told), qPrintable(result));
            QCOMPARE(QFile::exists(avi), !told.contains(QLatin1String("no video track")) &&
                                             !told.contains(QLatin1String("movie header")));
            return;
        }
        // No AVI tag of AV1 or VP9 is one that every player reads, and that is told.
        QString note;
        if (name == QLatin1String("av1.mp4"))
            note = QStringLiteral("some players cannot play AV1 in an AVI");
        else if (name == QLatin1String("opus.mp4"))
            note = QStringLiteral("some players cannot play VP9 in an AVI");
        QCOMPARE(result,
                 Engine(engine) == Engine::Window
                     ? (note.isEmpty()
                            ? QStringLiteral("Done.")
                            : QStringLiteral("Done.\n\nconverted, but an AVI cannot hold "
                                             "all of it:\n%1: %2")
                                  .arg(path, note))
                     : QStringLiteral("ok %1 -> %2%3|1 converted, 0 failed")
                           .arg(path, avi,
                                note.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(note)));
        QCOMPARE(DecodeErrors(avi), QByteArray());
        QCOMPARE(VideoFrames(avi), VideoPackets(path));
        QVERIFY(VideoTag(avi) != QLatin1String("s263"));
        // The AVI starts with the source's first picture, so its tone starts that much earlier.
        const std::optional<double> sourceTone = ToneStart(path);
        const std::optional<double> aviTone = ToneStart(avi);
        QVERIFY(sourceTone && aviTone);
        const double expected = *sourceTone - FirstVideoTime(path);
        // Cut 1.3 s in, inside a frame's time: whether the sound starts with that frame or with
        // the cut is open by up to half a frame.
        const bool cutInsideAFrame =
            name == QLatin1String("edited.mp4") || name == QLatin1String("cut-after-key-frame.mp4");
        QVERIFY2(std::abs(*aviTone - expected) <=
                     (cutInsideAFrame ? FrameSeconds / 2 + 0.001 : SoundStepSeconds),
                 qPrintable(
                     QStringLiteral("tone at %1 s, expected at %2 s").arg(*aviTone).arg(expected)));
    }

    // Beyond its frames and timing the AVI keeps every sound channel, and its picture's tag is
    // one that ffmpeg (and so mpv, which reads files through it) and GStreamer take for its
    // kind; GStreamer knows no AVI tag of AV1 or VP9, which the report tells.
    void keepsChannelsAndATagPlayersRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("gstreamerReadsTag");
        QTest::newRow("H.264, AAC") << "plain.mp4" << 1 << true;
        QTest::newRow("5.1 AAC") << "surround-aac.mp4" << 6 << true;
        QTest::newRow("5.1 AC-3") << "surround-ac3.mp4" << 6 << true;
        QTest::newRow("ALAC") << "alac.mp4" << 1 << true;
        QTest::newRow("FLAC") << "flac.mp4" << 1 << true;
        QTest::newRow("HEVC") << "hevc.mp4" << 1 << true;
        QTest::newRow("MPEG-4 Part 2") << "mpeg4.mp4" << 1 << true;
        QTest::newRow("H.263") << "phone.3gp" << 1 << true;
        QTest::newRow("AV1") << "av1.mp4" << 1 << false;
        QTest::newRow("VP9, Opus") << "opus.mp4" << 1 << false;
    }
    void keepsChannelsAndATagPlayersRead() {
        QFETCH(QString, name);
        QFETCH(int, channels);
        QFETCH(bool, gstreamerReadsTag);
        const QString path = m_sources.filePath(name);
        QTemporaryDir out;
        const QString avi =
            out.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".avi"));
        ConvertAlone(Engine::CommandLine, path, out.path());
        QCOMPARE(SoundChannels(path), channels);
        QCOMPARE(SoundChannels(avi), channels);
        QCOMPARE(ProbeStreams(avi).value(0), ProbeStreams(path).value(0));
        QCOMPARE(GStreamerKnowsPicture(avi), gstreamerReadsTag);
    }

    // What an AVI cannot hold is told with the file: in the JSON report's notes, and in the
    // window under a heading of its own. A source without its movie header fails before any
    // encoder runs; one whose header lost its sound track is told without sound.
    void whatAnAviCannotHoldIsTold() {
        CommandLine command;
        const QString out = command.folder(QStringLiteral("out"));
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--json"),
                         QStringLiteral("--output-folder"), out, source("rotated.mp4"),
                         source("two-sounds.mp4"), source("cut-download.mp4"),
                         source("damaged-header.mp4"), source("fast-start-silent-cut.mp4")});
        QMap<QString, QJsonObject> files;
        for (const QString& line : run.lines) {
            const QJsonObject file = QJsonDocument::fromJson(line.toUtf8()).object();
            files.insert(QFileInfo(file.value(QStringLiteral("source")).toString()).fileName(),
                         file);
        }
        const auto notes = [&files](const char* name) {
            return files.value(QLatin1String(name)).value(QStringLiteral("notes"));
        };
        QCOMPARE(notes("rotated.mp4"),
                 QJsonArray{QStringLiteral("plays turned 90 degrees: an AVI keeps no rotation")});
        QCOMPARE(notes("two-sounds.mp4"),
                 QJsonArray{QStringLiteral("kept the first of 2 sound tracks")});
        QCOMPARE(notes("damaged-header.mp4"), QJsonArray());
        // Every frame that the cut file holds whole, as ffmpeg reads them too.
        QCOMPARE(notes("fast-start-silent-cut.mp4"),
                 QJsonArray{QStringLiteral("kept %1 of 100 picture frames: the source is cut short "
                                           "or damaged")
                                .arg(VideoPackets(source("fast-start-silent-cut.mp4")))});
        QCOMPARE(files.value(QStringLiteral("fast-start-silent-cut.mp4"))
                     .value(QStringLiteral("status")),
                 QStringLiteral("converted"));
        QCOMPARE(notes("cut-download.mp4"), QJsonValue());
        const QJsonObject cut = files.value(QStringLiteral("cut-download.mp4"));
        QCOMPARE(cut.value(QStringLiteral("status")), QStringLiteral("failed"));
        QCOMPARE(cut.value(QStringLiteral("reason")),
                 QStringLiteral("it is cut short or damaged: its movie header is missing"));
        QCOMPARE(cut.value(QStringLiteral("seconds")).toDouble(), 0.0);
        const QJsonObject damaged = files.value(QStringLiteral("damaged-header.mp4"));
        QCOMPARE(damaged.value(QStringLiteral("sound")), QStringLiteral("none"));
        QCOMPARE(damaged.value(QStringLiteral("sound_kept")), false);

        Batch batch;
        batch.choose(Save::ToFolder, batch.workFolder(QStringLiteral("out")));
        batch.list.add(source("rotated.mp4"));
        batch.run();
        QCOMPARE(batch.told, QStringList{QStringLiteral("Done.\n\nconverted, but an AVI cannot "
                                                        "hold all of it:\n") +
                                         source("rotated.mp4") +
                                         QStringLiteral(": plays turned 90 degrees: an AVI keeps "
                                                        "no rotation")});
    }

    // Without ffmpeg the encoder converts alone, as it always has, and the files whose sound
    // it cannot keep or line up are told.
    void withoutTheDecoderTheLossIsTold() {
        CommandLine command;
        command.searchPath = m_noDecoder.path();
        const QString out = command.folder(QStringLiteral("out"));
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--jobs"), QStringLiteral("1"),
                         QStringLiteral("--output-folder"), out, source("plain.mp4"),
                         source("opus.mp4"), source("late-sound.mp4")});
        QCOMPARE(run.exitCode, 0);
        const auto line = [&out](const QString& path, const char* note) {
            return QStringLiteral("ok %1 -> %2/%3.avi%4")
                .arg(path, out, QFileInfo(path).completeBaseName(), QLatin1String(note));
        };
        QCOMPARE(run.lines, QStringList({line(source("plain.mp4"), ""),
                                         line(source("opus.mp4"),
                                              " (without sound: the encoder cannot read its audio; "
                                              "some players cannot play VP9 in an AVI)"),
                                         line(source("late-sound.mp4"),
                                              " (sound out of step with the picture; kept 92 of "
                                              "100 picture frames: the encoder dropped the others "
                                              "to keep the sound in step)"),
                                         QStringLiteral("3 converted, 0 failed")}));

        Batch batch;
        const QString folder = batch.workFolder(QStringLiteral("out"));
        batch.choose(Save::ToFolder, folder);
        batch.list.add(source("late-sound.mp4"));
        {
            const SearchPath withoutDecoder(m_noDecoder.path());
            batch.run();
        }
        QCOMPARE(batch.told,
                 QStringList{QStringLiteral("Done.\n\nconverted with sound out of step with the "
                                            "picture (they start apart, or its frames stand "
                                            "unevenly apart; install ffmpeg to line them up):\n") +
                             source("late-sound.mp4") +
                             QStringLiteral("\n\nconverted with fewer picture frames than the "
                                            "source lists:\n") +
                             source("late-sound.mp4") +
                             QStringLiteral(": kept 92 of 100 picture frames: the encoder dropped "
                                            "the others to keep the sound in step")});
    }

    // Sound the encoder cannot read holds it back until it stops, after some 4,096 sound
    // packets: without ffmpeg a long clip keeps only its first minute and a half. That is a
    // failure, told with its cause, and the output of an earlier run is left as it was.
    void aFallbackThatLosesFramesFails() {
        CommandLine command;
        const QString source = command.folder(QStringLiteral("in")) + QStringLiteral("/long.mp4");
        QVERIFY(RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=64x48:rate=5:duration=120"),
                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=120"),
                           QStringLiteral("-c:v"), QStringLiteral("libx264"),
                           QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                           QStringLiteral("-c:a"), QStringLiteral("libopus"), source}));
        const QString out = command.folder(QStringLiteral("out"));
        const QString avi = out + QStringLiteral("/long.avi");
        QVERIFY(QFile::copy(this->source("plain.mp4"), avi));
        command.searchPath = m_noDecoder.path();
        const CommandRun run = command.run(
            {QStringLiteral("--convert"), QStringLiteral("--output-folder"), out, source});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines,
                 QStringList({QStringLiteral("failed %1: the encoder kept only 410 of its 600 "
                                             "picture frames; its sound is of a kind the encoder "
                                             "cannot read, and ffmpeg, which would decode it "
                                             "first, was not found (install ffmpeg)")
                                  .arg(source),
                              QStringLiteral("0 converted, 1 failed")}));
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("long.avi")});
        QCOMPARE(FileBytes(avi), FileBytes(this->source("plain.mp4")));
    }

    // Without ffmpeg the uneven frames are converted as the encoder alone converts them, and
    // told out of step.
    void unevenFramesWithoutTheDecoderAreTold() {
        CommandLine command;
        command.searchPath = m_noDecoder.path();
        const QString out = command.folder(QStringLiteral("out"));
        const CommandRun run =
            command.run({QStringLiteral("--convert"), QStringLiteral("--jobs"), QStringLiteral("1"),
                         QStringLiteral("--output-folder"), out, source("uneven-frames.mp4"),
                         source("uneven-frames-silent.mp4")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines,
                 QStringList({QStringLiteral("ok %1 -> %2/uneven-frames.avi (sound out of step "
                                             "with the picture)")
                                  .arg(source("uneven-frames.mp4"), out),
                              QStringLiteral("ok %1 -> %2/uneven-frames-silent.avi")
                                  .arg(source("uneven-frames-silent.mp4"), out),
                              QStringLiteral("2 converted, 0 failed")}));
    }

    // A rerun that skips what stands converted tells the skipped AVI's sound as the first run
    // told it.
    void skippedOutputsTellTheirSound() {
        CommandLine command;
        const QString out = command.folder(QStringLiteral("out"));
        const QStringList arguments{QStringLiteral("--convert"),
                                    QStringLiteral("--json"),
                                    QStringLiteral("--skip-existing"),
                                    QStringLiteral("--output-folder"),
                                    out,
                                    source("plain.mp4"),
                                    source("damaged-sound.mp4")};
        const auto sounds = [&command, &arguments] {
            QStringList told;
            for (const QString& line : command.run(arguments).lines) {
                const QJsonObject file = QJsonDocument::fromJson(line.toUtf8()).object();
                if (file.value(QStringLiteral("status")) != QStringLiteral("summary"))
                    told.append(file.value(QStringLiteral("status")).toString() + QLatin1Char(' ') +
                                file.value(QStringLiteral("sound")).toString());
            }
            // Files end in the order their encoders end.
            told.sort();
            return told;
        };
        QCOMPARE(sounds(), QStringList({QStringLiteral("converted cut short"),
                                        QStringLiteral("converted kept")}));
        QCOMPARE(sounds(), QStringList({QStringLiteral("skipped cut short"),
                                        QStringLiteral("skipped kept")}));
    }

    // The decoded sound is a file beside the output only while the encoder runs.
    void noDecodedSoundIsLeftBehind() {
        CommandLine command;
        const QString out = command.folder(QStringLiteral("out"));
        QCOMPARE(command
                     .run({QStringLiteral("--convert"), QStringLiteral("--output-folder"), out,
                           source("opus.mp4"), source("late-sound.mp4")})
                     .exitCode,
                 0);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 QStringList({QStringLiteral("late-sound.avi"), QStringLiteral("opus.avi")}));
    }
};

QTEST_GUILESS_MAIN(TestSoundAndPicture)
#include "test_sound_and_picture.moc"
