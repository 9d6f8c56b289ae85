/*
 * Builds small media files for tests with ffmpeg and inspects them with ffprobe, or by decoding
 * with ffmpeg and scanning its filter reports. Every external program goes through Run, which
 * waits up to 60 seconds. MP4s come from one template clip, encoded once per run and then copied.
 * CutOutOfTheMiddle edits an MP4's bytes directly: it walks the box tree and rewrites each track's
 * edit list.
 */
#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cctype>

namespace {
// Success needs the process to finish within 60 seconds, exit normally and return 0. Standard
// output is read only then, so on failure *output is left as it was.
bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// One encoded clip per test run, copied for every further file.
const QString& TemplateClip() {
    // Both statics last until the program exits and the lambda runs only once. A failed encode is
    // therefore never retried, and every later call gets the empty path.
    static QTemporaryDir folder;
    static const QString clip = [] {
        const QString path = folder.filePath(QStringLiteral("template.mp4"));
        const bool made =
            Run(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"),
                                           QStringLiteral("-loglevel"),
                                           QStringLiteral("error"),
                                           QStringLiteral("-y"),
                                           QStringLiteral("-f"),
                                           QStringLiteral("lavfi"),
                                           QStringLiteral("-i"),
                                           QStringLiteral("testsrc=size=64x48:rate=10:duration=1"),
                                           QStringLiteral("-f"),
                                           QStringLiteral("lavfi"),
                                           QStringLiteral("-i"),
                                           QStringLiteral("sine=frequency=440:duration=1"),
                                           QStringLiteral("-c:v"),
                                           QStringLiteral("libx264"),
                                           QStringLiteral("-pix_fmt"),
                                           QStringLiteral("yuv420p"),
                                           QStringLiteral("-c:a"),
                                           QStringLiteral("aac"),
                                           QStringLiteral("-shortest"),
                                           path});
        // An empty path is how MakeMp4 learns that encoding failed.
        return made ? path : QString();
    }();
    return clip;
}
} // namespace

bool MakeMp4(const QString& path) {
    const QString& clip = TemplateClip();
    if (clip.isEmpty())
        return false;
    // QFile::copy does not overwrite an existing file, so any old file at path is removed first.
    QFile::remove(path);
    return QFile::copy(clip, path);
}

bool MakeClip(const QString& path, const QStringList& options, bool withSound) {
    QStringList arguments = {
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
        QStringLiteral("error"),        QStringLiteral("-y"),
        QStringLiteral("-f"),           QStringLiteral("lavfi"),
        QStringLiteral("-i"),           QStringLiteral("testsrc=size=64x48:rate=10:duration=1")};
    // Both sources last one second, and -shortest ends the output with the shorter of them.
    if (withSound)
        arguments += {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-shortest")};
    // The caller's options come after all inputs, so they apply to the output path that follows
    // them.
    return Run(QStringLiteral("ffmpeg"), arguments + options + QStringList{path});
}

bool EncodeWithRealEncoder(const QString& source, const QString& output) {
    // The encoder is asked to copy the video stream unchanged and to write the sound as PCM.
    return Run(QStringLiteral(REEL_MENCODER_PATH),
               {QStringLiteral("-really-quiet"), QStringLiteral("-oac"), QStringLiteral("pcm"),
                QStringLiteral("-ovc"), QStringLiteral("copy"), source, QStringLiteral("-o"),
                output});
}

QStringList ProbeStreams(const QString& path) {
    QByteArray output;
    if (!Run(QStringLiteral("ffprobe"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
              QStringLiteral("stream=codec_type,codec_name"), QStringLiteral("-of"),
              QStringLiteral("csv=p=0"), path},
             &output))
        return {};
    QStringList streams;
    // With csv=p=0 each stream gives a line such as "h264,video", which becomes "video:h264".
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        // Lines without exactly two fields, such as the empty one after the last newline, are
        // skipped.
        if (fields.size() == 2)
            streams.append(QString::fromUtf8(fields[1] + ':' + fields[0]));
    }
    return streams;
}

bool RunFfmpeg(const QStringList& arguments) {
    return Run(QStringLiteral("ffmpeg"),
               QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                           QStringLiteral("error"), QStringLiteral("-y")} +
                   arguments);
}

namespace {
// What ffprobe tells of the first video stream with the given options, trimmed.
QByteArray ProbeVideo(const QString& path, const QStringList& options) {
    QByteArray output;
    // Run's result is ignored: a failure leaves output empty, which callers read as no count or an
    // empty tag.
    Run(QStringLiteral("ffprobe"),
        QStringList{QStringLiteral("-v"), QStringLiteral("error"),
                    QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-of"),
                    QStringLiteral("csv=p=0")} +
            options + QStringList{path},
        &output);
    return output.trimmed();
}

int CountOrNone(const QByteArray& text) {
    bool number = false;
    // Empty or non-numeric text fails the conversion and gives -1.
    const int count = text.toInt(&number);
    return number ? count : -1;
}

// ffmpeg's report on standard error of decoding path through the given filters.
QByteArray DecodeReport(const QString& path, const QStringList& options) {
    QProcess process;
    // Output goes to the null muxer, so every frame is decoded and nothing is written. -nostdin
    // stops ffmpeg from reading the test's input.
    process.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                    QStringLiteral("-i"), path} +
            options +
            QStringList{QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    // On a timeout this text comes back instead of a report, so scans for filter lines find
    // nothing and DecodeErrors is not empty.
    if (!process.waitForFinished(60000))
        return "ffmpeg did not end";
    // The exit status is not checked, because the report is wanted even when decoding failed.
    return process.readAllStandardError();
}
} // namespace

QByteArray DecodeErrors(const QString& path) {
    // At the error level only errors reach standard error, so a clean decode leaves nothing after
    // trimming.
    return DecodeReport(path, {QStringLiteral("-v"), QStringLiteral("error")}).trimmed();
}

int VideoPackets(const QString& path) {
    return CountOrNone(
        ProbeVideo(path, {QStringLiteral("-count_packets"), QStringLiteral("-show_entries"),
                          QStringLiteral("stream=nb_read_packets")}));
}

int VideoFrames(const QString& path) {
    return CountOrNone(
        ProbeVideo(path, {QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                          QStringLiteral("stream=nb_read_frames")}));
}

QString VideoTag(const QString& path) {
    return QString::fromUtf8(ProbeVideo(
        path, {QStringLiteral("-show_entries"), QStringLiteral("stream=codec_tag_string")}));
}

double FirstVideoTime(const QString& path) {
    // "%+#1" reads just one packet from the start. Only the first line is parsed, and empty output
    // gives 0.
    return ProbeVideo(path, {QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time"),
                             QStringLiteral("-read_intervals"), QStringLiteral("%+#1")})
        .split('\n')
        .value(0)
        .toDouble();
}

std::optional<double> ToneStart(const QString& path) {
    const QByteArray report =
        DecodeReport(path, {QStringLiteral("-vn"), QStringLiteral("-af"),
                            QStringLiteral("silencedetect=noise=-30dB:duration=0.05")});
    // Only the first silence_end report counts; without one, no silence ended.
    const qsizetype at = report.indexOf("silence_end: ");
    if (at < 0)
        return std::nullopt;
    // sizeof counts the terminating null, hence the -1, so from points at the number's first
    // character.
    const qsizetype from = at + qsizetype(sizeof "silence_end: ") - 1;
    qsizetype to = from;
    // Takes digits, dots and minus signs. For example, "silence_end: 0.5 | silence_duration: 0.5"
    // gives "0.5".
    while (to < report.size() && (std::isdigit(static_cast<unsigned char>(report[to])) ||
                                  report[to] == '.' || report[to] == '-'))
        ++to;
    return report.mid(from, to - from).toDouble();
}

PictureLength PictureLengthOf(const QString& path) {
    // The rate is read from the first field, the duration from the second and the frame count from
    // the third: the order in which ffprobe prints these stream fields, whatever order they are
    // asked in.
    const QList<QByteArray> fields =
        ProbeVideo(path, {QStringLiteral("-show_entries"),
                          QStringLiteral("stream=nb_frames,r_frame_rate,duration")})
            .split(',');
    // Any other field count, such as empty output for an unreadable file, gives the defaults: -1
    // frames, rate 0 and 0 seconds.
    if (fields.size() != 3)
        return {};
    const QList<QByteArray> rate = fields[0].split('/');
    PictureLength length;
    length.frames = CountOrNone(fields[2]);
    // A rate of "30000/1001" becomes about 29.97. A missing or zero denominator gives 0 instead of
    // a division by zero.
    length.rate =
        rate.size() == 2 && rate[1].toDouble() > 0 ? rate[0].toDouble() / rate[1].toDouble() : 0;
    length.seconds = fields[1].toDouble();
    return length;
}

QList<double> FlashTimes(const QString& path) {
    // signalstats measures each frame's average luma, and metadata=print logs it as one YAVG line
    // per frame.
    const QByteArray report = DecodeReport(
        path, {QStringLiteral("-an"), QStringLiteral("-vf"),
               QStringLiteral("signalstats,metadata=print:key=lavfi.signalstats.YAVG")});
    QList<double> flashes;
    double time = 0;
    bool bright = false;
    // Lines of "frame:0 pts:0 pts_time:0.04", then "lavfi.signalstats.YAVG=16.0".
    for (const QByteArray& line : report.split('\n')) {
        const qsizetype at = line.indexOf("pts_time:");
        // 9 is the length of "pts_time:". The time is kept for the YAVG line that follows it.
        if (at >= 0)
            time = line.mid(at + 9).trimmed().toDouble();
        const qsizetype value = line.indexOf("YAVG=");
        if (value < 0)
            continue;
        // 5 is the length of "YAVG="; an average luma above 128 counts as bright.
        const bool nowBright = line.mid(value + 5).trimmed().toDouble() > 128;
        // Only a change from dark to bright is recorded, so a flash lasting several frames gives
        // one time. A bright first frame counts as a flash at its own time.
        if (nowBright && !bright)
            flashes.append(time);
        bright = nowBright;
    }
    return flashes;
}

QList<double> ToneStarts(const QString& path) {
    const QByteArray report =
        DecodeReport(path, {QStringLiteral("-vn"), QStringLiteral("-af"),
                            QStringLiteral("silencedetect=noise=-30dB:duration=0.05")});
    QList<double> starts;
    for (qsizetype at = report.indexOf("silence_end: "); at >= 0;
         at = report.indexOf("silence_end: ", at + 1)) {
        // 13 is the length of "silence_end: "; up to 20 bytes after it are scanned for the number.
        const QByteArray rest = report.mid(at + 13, 20);
        qsizetype to = 0;
        while (to < rest.size() &&
               (std::isdigit(static_cast<unsigned char>(rest[to])) || rest[to] == '.'))
            ++to;
        starts.append(rest.left(to).toDouble());
    }
    return starts;
}

namespace {
quint32 Be32At(const QByteArray& bytes, qsizetype at) {
    // Reads four bytes at offset at as a big-endian unsigned number, the way MP4 box fields are
    // stored. At least four bytes must remain from at.
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

void AddToBe32(QByteArray& bytes, qsizetype at, qint64 added) {
    // The sum wraps modulo 2^32, so a negative added value subtracts.
    qToBigEndian<quint32>(quint32(Be32At(bytes, at) + added), bytes.data() + at);
}

// Where the first box of the given type among the boxes of bytes[from, to) starts; -1 when
// there is none.
qsizetype ChildBox(const QByteArray& bytes, qsizetype from, qsizetype to, const char* type) {
    // Each box starts with a 32-bit size that includes its 8-byte header, then a four-character
    // type. A size under 8 stops the walk with -1.
    for (qsizetype at = from; at + 8 <= to;) {
        const quint32 size = Be32At(bytes, at);
        if (size < 8)
            return -1;
        // type must be four characters, as the comparison is against four bytes.
        if (bytes.mid(at + 4, 4) == type)
            return at;
        at += size;
    }
    return -1;
}

qsizetype ChildBox(const QByteArray& bytes, qsizetype parent, const char* type) {
    // Children lie between the parent's 8-byte header and its end. A missing parent (-1) gives -1,
    // so calls can be chained.
    return parent < 0 ? -1 : ChildBox(bytes, parent + 8, parent + Be32At(bytes, parent), type);
}
} // namespace

bool CutOutOfTheMiddle(const QString& source, const QString& copy, double from, double to) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    // Only top-level boxes are searched, and the check below requires moov to end the file, so
    // growing it shifts nothing that follows.
    const qsizetype movie = ChildBox(bytes, 0, bytes.size(), "moov");
    const qsizetype header = ChildBox(bytes, movie, "mvhd");
    // Byte 8 is the box version; in a version 0 mvhd the time scale and duration are 32-bit fields
    // at offsets 20 and 24.
    if (movie < 0 || movie + Be32At(bytes, movie) != bytes.size() || header < 0 ||
        bytes[header + 8] != 0)
        return false;
    const quint32 movieScale = Be32At(bytes, header + 20);
    // The length cut out, in movie time units: cutting 0.2 to 0.5 s at 1000 units a second gives
    // 300.
    const qint64 cut = qRound64((to - from) * movieScale);
    AddToBe32(bytes, header + 24, -cut);
    const quint32 length = Be32At(bytes, header + 24);
    QList<qsizetype> tracks;
    // Each later search starts after the current trak and ends at moov's end, so every track is
    // collected.
    for (qsizetype at = ChildBox(bytes, movie, "trak"); at >= 0;
         at = ChildBox(bytes, at + Be32At(bytes, at), movie + Be32At(bytes, movie), "trak"))
        tracks.append(at);
    // From the last track on, so that growing one moves none still to be changed.
    for (auto track = tracks.crbegin(); track != tracks.crend(); ++track) {
        const qsizetype trackHeader = ChildBox(bytes, *track, "tkhd");
        const qsizetype mediaHeader = ChildBox(bytes, ChildBox(bytes, *track, "mdia"), "mdhd");
        const qsizetype edits = ChildBox(bytes, *track, "edts");
        const qsizetype list = ChildBox(bytes, edits, "elst");
        // Requires version 0 tkhd, mdhd and elst boxes, and an elst whose entry count, at offset
        // 12, is exactly 1.
        if (trackHeader < 0 || bytes[trackHeader + 8] != 0 || mediaHeader < 0 ||
            bytes[mediaHeader + 8] != 0 || list < 0 || bytes[list + 8] != 0 ||
            Be32At(bytes, list + 12) != 1)
            return false;
        // The track duration, at offset 28 of a version 0 tkhd, takes the shortened movie length.
        qToBigEndian<quint32>(length, bytes.data() + trackHeader + 28);
        const quint32 mediaScale = Be32At(bytes, mediaHeader + 20);
        // An edit: its length in the movie's time units, where it starts in the media's, and
        // its rate.
        const qint32 start = qint32(Be32At(bytes, list + 20));
        const quint32 rate = Be32At(bytes, list + 24);
        // The first edit covers `from` seconds in movie units (0.2 s at 1000 gives 200) and plays
        // the media from the original start.
        const quint32 before = quint32(qRound64(from * movieScale));
        QByteArray entries(24, '\0');
        qToBigEndian<quint32>(before, entries.data());
        qToBigEndian<qint32>(start, entries.data() + 4);
        qToBigEndian<quint32>(rate, entries.data() + 8);
        qToBigEndian<quint32>(length - before, entries.data() + 12);
        // The second edit fills the rest of the length and resumes the media `to` seconds past the
        // original start, in media units. For example, 0.5 s at 44100 gives start plus 22050.
        qToBigEndian<qint32>(start + qint32(qRound64(to * mediaScale)), entries.data() + 16);
        qToBigEndian<quint32>(rate, entries.data() + 20);
        // Replaces the one 12-byte entry at offset 16 with two, making the box 12 bytes longer.
        bytes.replace(list + 16, 12, entries);
        qToBigEndian<quint32>(2, bytes.data() + list + 12);
        // The elst, edts and trak sizes each grow by the 12 added bytes. Earlier tracks lie before
        // this one, so their offsets stay valid.
        for (const qsizetype box : {list, edits, *track})
            AddToBe32(bytes, box, 12);
    }
    // moov grows by 12 bytes per track; nothing follows it, so no other offset moves.
    AddToBe32(bytes, movie, 12 * tracks.size());
    QFile out(copy);
    // A short write counts as failure.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}
