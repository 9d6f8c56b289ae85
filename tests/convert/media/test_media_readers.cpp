#include "convert/media/avi_file.h"
#include "convert/media/conversion_plan.h"
#include "convert/media/mp4_file.h"
#include "support/media.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {
QByteArray Le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Be32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Be64(quint64 value) {
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A RIFF chunk of the given form whose size field claims declared bytes, holding data.
QByteArray Riff(const char* form, const QByteArray& data, qint64 declared = -1) {
    const QByteArray body = QByteArray(form) + data;
    return "RIFF" + Le32(quint32(declared < 0 ? body.size() : declared)) + body;
}

// A chunk holding data, followed by the pad byte an odd size needs, whose size field claims
// declared bytes.
QByteArray Chunk(const char* fourcc, const QByteArray& data, qint64 declared = -1) {
    QByteArray chunk = fourcc + Le32(quint32(declared < 0 ? data.size() : declared)) + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

// A list holding chunks; its size counts them with their pad bytes unless declared says else.
QByteArray List(const char* type, const QByteArray& chunks, qint64 declared = -1) {
    return Chunk("LIST", type + chunks, declared);
}

// A stream list as the encoder writes it: its size leaves out the format's pad byte, if any.
QByteArray StreamList(const char* type, int formatSize, const QByteArray& more = {}) {
    const QByteArray format(formatSize, 'f');
    const QByteArray chunks =
        Chunk("strh", type + QByteArray(52, '\0')) + Chunk("strf", format) + more;
    return List("strl", chunks, 4 + chunks.size() - formatSize % 2);
}

// A header list as the encoder writes it: the main header and a stream list for each format
// size (video first, then sound), its size leaving out the pad bytes of the chunks in it. An
// OpenDML header also has a super index ("indx") in each stream list and an "odml" list.
QByteArray EncoderHeader(const QList<int>& formatSizes, bool openDml = false) {
    const QByteArray index = openDml ? Chunk("indx", QByteArray(72, 'i')) : QByteArray();
    QByteArray chunks = Chunk("avih", QByteArray(56, 'a'));
    qint64 padBytes = 0;
    for (qsizetype i = 0; i < formatSizes.size(); ++i) {
        chunks += StreamList(i == 0 ? "vids" : "auds", formatSizes[i], index);
        padBytes += formatSizes[i] % 2;
    }
    if (openDml)
        chunks += List("odml", Chunk("dmlh", QByteArray(4, 'd')));
    return List("hdrl", chunks, 4 + chunks.size() - padBytes);
}

// What the encoder writes between the header list and the movie list: the name of the
// software and a "JUNK" chunk that pads the header to 4,096 bytes after a RIFF header.
QByteArray InfoAndJunk(qsizetype headerSize) {
    const QByteArray info = List("INFO", Chunk("ISFT", "MEncoder 1.5-12.2.0"));
    return info + Chunk("JUNK", QByteArray(4096 - 12 - headerSize - info.size() - 8, 'j'));
}

// A video frame and a block of sound, odd-sized as they may be.
QByteArray Frames() {
    return Chunk("00dc", QByteArray(301, 'v')) + Chunk("01wb", QByteArray(64, 's'));
}

// A movie list of the frames.
QByteArray Movie(qint64 declared = -1) {
    return List("movi", Frames(), declared);
}

// An entry of the legacy index: the chunk's id, its flags, where it is and its size.
QByteArray IndexEntry(const char* id, qint64 offset, qint64 size) {
    return id + Le32(0x10) + Le32(quint32(offset)) + Le32(quint32(size));
}

// Where the movie list's type ("movi") lies in a file of the encoder's: after the 4,096 bytes
// of its header, and the movie list's own chunk header.
constexpr qint64 EncoderMovieType = 4096 + 8;

// The legacy index of Movie(), as the encoder writes it after the movie list: its offsets
// count from the movie list's type, or from base.
QByteArray Index(qint64 base = 0) {
    return Chunk("idx1", IndexEntry("00dc", base + 4, 301) + IndexEntry("01wb", base + 314, 64));
}

// The first RIFF of a file as the encoder writes it, around the given header list.
QByteArray EncoderRiff(const QByteArray& header, const QByteArray& index = Index()) {
    return Riff("AVI ", header + InfoAndJunk(header.size()) + Movie() + index);
}

QByteArray Box(const char* type, const QByteArray& payload) {
    return Be32(quint32(8 + payload.size())) + type + payload;
}

// The same box with its size in the 64-bit field.
QByteArray Box64(const char* type, const QByteArray& payload) {
    return Be32(1) + type + Be64(quint64(16 + payload.size())) + payload;
}

QByteArray Track(const char* handler) {
    const QByteArray hdlr = Box("hdlr", QByteArray(8, '\0') + handler + QByteArray(13, '\0'));
    return Box("trak", Box("tkhd", QByteArray(84, '\0')) + Box("mdia", Box("mdhd", "") + hdlr));
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The size of the file the read tests read: several windows' worth.
constexpr qint64 FileReadsSize = 300 * 1024;

bool OnFile(const QString& path, bool (*check)(const ByteSource&)) {
    return CheckFileBytes(path, check);
}

// Where the movie list of an AVI file begins; -1 when it has none.
qsizetype MovieListStart(const QByteArray& avi) {
    for (qsizetype at = avi.indexOf("movi"); at >= 8; at = avi.indexOf("movi", at + 1))
        if (avi.mid(at - 8, 4) == "LIST")
            return at - 8;
    return -1;
}

// The 32-bit little-endian number at offset at of bytes, and bytes with it set to value.
quint32 Le32At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

QByteArray WithLe32(QByteArray bytes, qsizetype at, quint32 value) {
    return bytes.replace(at, 4, Le32(value));
}

// Where the top-level box of the given type ends in an MP4 file; -1 when there is none.
qint64 TopLevelBoxEnd(const QByteArray& mp4, const QByteArray& type) {
    for (qint64 at = 0; at + 16 <= mp4.size();) {
        qint64 size = qFromBigEndian<quint32>(mp4.constData() + at);
        if (size == 1)
            size = qint64(qFromBigEndian<quint64>(mp4.constData() + at + 8));
        if (size < 8)
            return -1;
        if (mp4.mid(at + 4, 4) == type)
            return at + size;
        at += size;
    }
    return -1;
}

// The most any read asked of a ByteSource: the largest length, and how far past the end of the
// file the furthest read reached (0 when none went past it).
struct Asked {
    qint64 largestLength = 0;
    qint64 pastTheEnd = 0;
};

// Runs check over bytes through a ByteSource that records what its reads asked for.
Asked AskedBy(bool (*check)(const ByteSource&), const QByteArray& bytes) {
    Asked asked;
    const ByteSource plain = ByteSource::FromBytes(bytes);
    check({bytes.size(), [&](qint64 offset, qint64 length) {
               asked.largestLength = std::max(asked.largestLength, length);
               asked.pastTheEnd = std::max(asked.pastTheEnd, offset + length - bytes.size());
               return plain.read(offset, length);
           }});
    return asked;
}

// A file of the encoder's with a picture stream and 8,000 Hz 16-bit mono PCM sound, in chunks of
// the given sizes each after a picture frame, with a legacy index and, for openDml, an OpenDML
// index of the sound chunks after them. sound gets the sound's bytes.
QByteArray PcmAvi(const QList<int>& soundChunks, bool openDml, QByteArray& sound,
                  quint16 format = 1) {
    const auto le16 = [](quint16 value) {
        return QByteArray(1, char(value & 0xff)) + char(value >> 8);
    };
    sound.clear();
    for (const int size : soundChunks)
        for (int i = 0; i < size; ++i)
            sound += char(sound.size() % 251);
    const auto header = [&](qint64 openDmlIndexAt) {
        const QByteArray streamHeader = "auds" + QByteArray(16, '\0') + Le32(1) + Le32(8000) +
                                        Le32(0) + Le32(quint32(sound.size() / 2)) +
                                        QByteArray(20, '\0');
        const QByteArray soundFormat =
            le16(format) + le16(1) + Le32(8000) + Le32(16000) + le16(2) + le16(16) + le16(0);
        const QByteArray superIndex =
            openDml ? Chunk("indx", le16(4) + '\0' + '\0' + Le32(1) + "01wb" +
                                        QByteArray(12, '\0') + Le32(quint32(openDmlIndexAt)) +
                                        Le32(quint32(openDmlIndexAt >> 32)) + Le32(0) +
                                        Le32(quint32(sound.size() / 2)))
                    : QByteArray();
        const QByteArray chunks =
            Chunk("avih", QByteArray(56, 'a')) + StreamList("vids", 40) +
            List("strl", Chunk("strh", streamHeader) + Chunk("strf", soundFormat) + superIndex);
        return List("hdrl", chunks);
    };
    QByteArray chunks;
    QByteArray legacy;
    QByteArray openDmlEntries;
    constexpr qint64 FirstChunk = EncoderMovieType + 4;
    qint64 sent = 0;
    for (const int size : soundChunks) {
        legacy += IndexEntry("00dc", 4 + chunks.size(), 10);
        chunks += Chunk("00dc", QByteArray(10, 'v'));
        legacy += IndexEntry("01wb", 4 + chunks.size(), size);
        openDmlEntries += Le32(quint32(FirstChunk + chunks.size() + 8)) + Le32(quint32(size));
        chunks += Chunk("01wb", sound.mid(sent, size));
        sent += size;
    }
    const qint64 openDmlIndexAt = FirstChunk + chunks.size();
    if (openDml)
        chunks += Chunk("ix01", le16(2) + '\0' + '\1' + Le32(quint32(soundChunks.size())) + "01wb" +
                                    QByteArray(12, '\0') + openDmlEntries);
    const QByteArray head = header(openDmlIndexAt);
    return Riff("AVI ",
                head + InfoAndJunk(head.size()) + List("movi", chunks) + Chunk("idx1", legacy));
}

// The sound a player reads through the legacy index, or through the OpenDML one.
QByteArray SoundByIndex(const QByteArray& avi, bool openDml) {
    QByteArray sound;
    if (openDml) {
        const qsizetype index = avi.indexOf("ix01");
        for (quint32 entry = 0; entry < Le32At(avi, index + 12); ++entry)
            sound += avi.mid(Le32At(avi, index + 32 + entry * 8),
                             Le32At(avi, index + 36 + entry * 8) & 0x7fffffff);
        return sound;
    }
    const qsizetype index = avi.indexOf("idx1");
    for (qsizetype entry = index + 8; entry < avi.size(); entry += 16)
        if (avi.mid(entry, 4) == "01wb")
            sound +=
                avi.mid(EncoderMovieType + Le32At(avi, entry + 8) + 8, Le32At(avi, entry + 12));
    return sound;
}
} // namespace

class TestMediaReaders : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    // A file of the real encoder's, and where its movie list and its index begin.
    QByteArray encoded;
    qsizetype movie = -1;
    qsizetype index = -1;

private slots:
    void initTestCase() {
        const QString mp4 = folder.filePath(QStringLiteral("source.mp4"));
        const QString avi = folder.filePath(QStringLiteral("encoded.avi"));
        QVERIFY(MakeMp4(mp4));
        QVERIFY(EncodeWithRealEncoder(mp4, avi));
        encoded = ReadAll(avi);
        movie = MovieListStart(encoded);
        QVERIFY(movie > 0);
        index = movie + 8 + Le32At(encoded, movie + 4);
        QCOMPARE(encoded.mid(index, 4), QByteArray("idx1"));
        QVERIFY(Le32At(encoded, index + 4) >= 3 * 16);
    }

    void wholeAvi_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        // One video stream with an odd format size (as H.264's often is) and PCM sound.
        const QByteArray header = EncoderHeader({85, 18});
        const QByteArray avi = EncoderRiff(header);
        const QByteArray lists = header + Movie();
        QTest::newRow("as the encoder writes it") << avi << true;
        QTest::newRow("header and movie lists only") << Riff("AVI ", lists) << true;
        QTest::newRow("header list counting its pad bytes")
            << Riff("AVI ", List("hdrl", Chunk("avih", QByteArray(56, 'a')) +
                                             List("strl", Chunk("strf", QByteArray(85, 'f')))) +
                                Movie())
            << true;
        QTest::newRow("two odd formats, header list two bytes short")
            << EncoderRiff(EncoderHeader({85, 21})) << true;
        QTest::newRow("video only") << EncoderRiff(EncoderHeader({40})) << true;
        QTest::newRow("cut short") << avi.chopped(10) << false;
        // As the encoder leaves it on a full disk: the header counts fewer bytes than it wrote.
        QTest::newRow("more bytes than declared") << Riff("AVI ", lists, 800) << false;
        QTest::newRow("extension chunks")
            << avi + Riff("AVIX", Movie()) + Riff("AVIX", Movie()) << true;
        // As the encoder writes a file over a gigabyte: an OpenDML header, then extensions.
        QTest::newRow("OpenDML") << EncoderRiff(EncoderHeader({85, 18}, true)) +
                                        Riff("AVIX", Movie())
                                 << true;
        QTest::newRow("extension chunk cut short")
            << avi + Riff("AVIX", Movie()).chopped(1) << false;
        QTest::newRow("extension without a movie list")
            << avi + Riff("AVIX", Chunk("JUNK", "pad.")) << false;
        QTest::newRow("extension with nothing in it") << avi + Riff("AVIX", "") << false;
        QTest::newRow("second chunk not an extension") << avi + avi << false;
        QTest::newRow("extension first") << Riff("AVIX", Movie()) << false;
        QTest::newRow("another RIFF form") << Riff("WAVE", lists) << false;
        QTest::newRow("odd size with its pad byte")
            << Riff("AVI ", lists + Chunk("idx1", "abc").chopped(1)) + '\0' << true;
        QTest::newRow("odd size without its pad byte")
            << Riff("AVI ", lists + Chunk("idx1", "abc").chopped(1)) << false;
        // The encoder's header alone, as it leaves it when the disk fills up in the first few
        // kilobytes: a RIFF size that fits the cut length, and no movie list.
        QTest::newRow("the encoder's 4,096-byte header")
            << Riff("AVI ", header + InfoAndJunk(header.size())) << false;
        QTest::newRow("the encoder's header cut at 3 KiB")
            << Riff("AVI ", (header + InfoAndJunk(header.size())).left(3072 - 12)) << false;
        QTest::newRow("header and INFO lists only")
            << Riff("AVI ", header + List("INFO", Chunk("ISFT", "MEncoder"))) << false;
        QTest::newRow("header list cut inside") << Riff("AVI ", header.left(160)) << false;
        QTest::newRow("28 bytes, JUNK claiming 255")
            << Riff("AVI ", "JUNK" + Le32(255) + QByteArray(8, 'j')) << false;
        QTest::newRow("12-byte RIFF") << Riff("AVI ", "") << false;
        QTest::newRow("movie list declaring more than its RIFF holds")
            << Riff("AVI ", header + Movie(4000)) << false;
        QTest::newRow("movie list without a header list") << Riff("AVI ", Movie()) << false;
        QTest::newRow("header list after the movie list")
            << Riff("AVI ", Movie() + header) << false;
        QTest::newRow("header list chunk running past it")
            << Riff("AVI ", List("hdrl", Chunk("avih", QByteArray(56, 'a')), 40) +
                                QByteArray(20, 'z') + Movie())
            << false;
        // The movie list's chunks, and the index pointing at them, as a disk filling up while
        // the encoder writes may leave them with every size around them fitting.
        QTest::newRow("index counting from the start of the file")
            << EncoderRiff(header, Index(EncoderMovieType)) << true;
        QTest::newRow("empty index") << EncoderRiff(header, Chunk("idx1", "")) << true;
        QTest::newRow("index entry reaching one byte past the movie list")
            << EncoderRiff(header,
                           Chunk("idx1", IndexEntry("00dc", 4, 301) + IndexEntry("01wb", 314, 65)))
            << false;
        QTest::newRow("index entry far past the movie list")
            << EncoderRiff(header, Chunk("idx1", IndexEntry("00dc", 4, 301) +
                                                     IndexEntry("01wb", 90000, 64)))
            << false;
        QTest::newRow("index entry before the movie list's chunks")
            << EncoderRiff(header, Chunk("idx1", IndexEntry("00dc", 0, 301))) << false;
        QTest::newRow("index counting from the start of the file, entry past the movie list")
            << EncoderRiff(header,
                           Chunk("idx1", IndexEntry("00dc", EncoderMovieType + 4, 301) +
                                             IndexEntry("01wb", EncoderMovieType + 380, 64)))
            << false;
        QTest::newRow("index before its movie list")
            << Riff("AVI ", header + Index() + Movie()) << false;
        QTest::newRow("first frame claiming more than the file")
            << Riff("AVI ", header + List("movi", Chunk("00dc", QByteArray(301, 'v'), 0xfffffff0) +
                                                      Chunk("01wb", QByteArray(64, 's'))))
            << false;
        QTest::newRow("frame running past the movie list into the index")
            << Riff("AVI ", header +
                                List("movi", Chunk("00dc", QByteArray(301, 'v'), 400) +
                                                 Chunk("01wb", QByteArray(64, 's'))) +
                                Index())
            << false;
        QTest::newRow("frame without its pad byte")
            << Riff("AVI ", header + List("movi", Frames().remove(8 + 301, 1))) << false;
        QTest::newRow("movie list counting its chunks one pad byte short")
            << Riff("AVI ", header + Movie(4 + Frames().size() - 1)) << false;
        QTest::newRow("bytes left over in the movie list")
            << Riff("AVI ", header + List("movi", Frames() + "xy")) << false;
        QTest::newRow("a hundred thousand frames")
            << Riff("AVI ", header + List("movi", Chunk("00dc", "ab").repeated(100000))) << true;
        QTest::newRow("frames in rec lists")
            << Riff("AVI ", header + List("movi", List("rec ", Frames()).repeated(3)) + Index(12))
            << true;
        QTest::newRow("frame running past its rec list")
            << Riff("AVI ",
                    header + List("movi", List("rec ", Chunk("00dc", QByteArray(301, 'v'), 309)) +
                                              Chunk("01wb", QByteArray(64, 's'))))
            << false;
        QTest::newRow("rec list claiming more than the movie list")
            << Riff("AVI ", header + List("movi", List("rec ", Frames(), 500)) +
                                Chunk("JUNK", QByteArray(200, 'j')))
            << false;
        QTest::newRow("bytes left over in a rec list")
            << Riff("AVI ", header + List("movi", List("rec ", Frames() + "xy"))) << false;
        QTest::newRow("extension's frames and standard indexes")
            << avi + Riff("AVIX", List("movi", Chunk("00dc", QByteArray(40, 'v')) +
                                                   Chunk("ix00", QByteArray(56, 'i'))))
            << true;
        QTest::newRow("extension's frame running past its movie list")
            << avi + Riff("AVIX", List("movi", Chunk("00dc", QByteArray(40, 'v'), 48)) +
                                      Chunk("JUNK", QByteArray(8, 'j')))
            << false;
        QTest::newRow("a thousand JUNK chunks")
            << Riff("AVI ", lists + Chunk("JUNK", "").repeated(1000)) << true;
        QTest::newRow("more chunks than the encoder ever writes")
            << Riff("AVI ", lists + Chunk("JUNK", "").repeated(1100)) << false;
        QTest::newRow("bytes left over in the RIFF") << Riff("AVI ", lists + "four") << false;
        QTest::newRow("garbage") << QByteArray("This is not a video at all.") << false;
        QTest::newRow("header only, cut") << QByteArray("RIFF") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void wholeAvi() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QCOMPARE(IsWholeAvi(ByteSource::FromBytes(bytes)), whole);
    }

    // The real encoder's output, damaged as a full disk may leave it: the sizes around the
    // frames fit, but the frames or the index do not.
    void damagedEncoderOutput_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        const qsizetype frames = movie + 12;
        const quint32 firstFrame = Le32At(encoded, frames + 4);
        const qsizetype entries = index + 8;
        const qsizetype count = Le32At(encoded, index + 4) / 16;
        const auto entry = [&](qsizetype number) { return entries + 16 * number; };
        QTest::newRow("as the encoder wrote it") << encoded << true;
        QTest::newRow("first frame claiming a size past the end of the file")
            << WithLe32(encoded, frames + 4, quint32(encoded.size())) << false;
        QTest::newRow("first frame running into the index")
            << WithLe32(encoded, frames + 4, quint32(index - frames)) << false;
        QTest::newRow("cut inside the first frame")
            << encoded.left(frames + 8 + firstFrame / 2) << false;
        QTest::newRow("cut halfway through the frames")
            << encoded.left((frames + index) / 2) << false;
        QTest::newRow("cut inside the index") << encoded.left(entry(count / 2) + 5) << false;
        QTest::newRow("cut one byte short") << encoded.chopped(1) << false;
        // What the encoder leaves when the disk fills up and then space comes free: its sizes
        // count what it wrote, but a frame it could not write whole runs past them.
        const qsizetype cut = frames + 8 + (firstFrame / 2 & ~1u);
        QTest::newRow("cut inside the first frame, RIFF and movie list sizes made to fit")
            << WithLe32(WithLe32(encoded.left(cut), 4, quint32(cut - 8)), movie + 4,
                        quint32(cut - movie - 8))
            << false;
        QTest::newRow("an index entry pointing past the movie list")
            << WithLe32(encoded, entry(count / 2) + 8, quint32(index - movie - 8)) << false;
        QTest::newRow("the last index entry's size running past the movie list")
            << WithLe32(encoded, entry(count - 1) + 12, Le32At(encoded, entry(count - 1) + 12) + 2)
            << false;
        QTest::newRow("an index entry pointing before the frames")
            << WithLe32(encoded, entry(0) + 8, 0) << false;
        QByteArray fromFileStart = encoded;
        for (qsizetype number = 0; number < count; ++number)
            fromFileStart = WithLe32(fromFileStart, entry(number) + 8,
                                     Le32At(fromFileStart, entry(number) + 8) + quint32(movie + 8));
        QTest::newRow("index counting from the start of the file") << fromFileStart << true;
        QTest::newRow("without its index")
            << WithLe32(encoded.left(index), 4, quint32(index - 8)) << true;
    }
    void damagedEncoderOutput() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QCOMPARE(IsWholeAvi(ByteSource::FromBytes(bytes)), whole);
        // A file is read through a window of its bytes, not as a whole: it must tell the same.
        QTemporaryDir copyFolder;
        const QString path = copyFolder.filePath(QStringLiteral("out.avi"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QCOMPARE(OnFile(path, IsWholeAvi), whole);
    }

    // The movie list is walked as the encoder writes it, never past what it holds whole nor
    // into the index; the check once the encoder ends walks only the chunks after the walk.
    void movieWalkedWhileWritten() {
        const qsizetype frames = movie + 12;
        // The file as it grows: the encoder writes its RIFF and movie list sizes last.
        const auto written = [&](qsizetype length) {
            QByteArray bytes = encoded.left(length);
            for (const qsizetype sizeField : {qsizetype(4), movie + 4})
                if (sizeField + 4 <= bytes.size())
                    bytes = WithLe32(bytes, sizeField, 0);
            return ByteSource::FromBytes(bytes);
        };
        MovieWalked walked;
        for (qsizetype length = 0; length < encoded.size(); length += 97) {
            const qint64 before = walked.to;
            WalkWrittenMovie(written(length), walked);
            QVERIFY(walked.to >= before);
            QVERIFY2(walked.to <= std::min(length, index), qPrintable(QString::number(length)));
        }
        WalkWrittenMovie(written(encoded.size()), walked);
        QCOMPARE(walked.from, frames);
        QCOMPARE(walked.to, index);
        QVERIFY(IsWholeWrittenAvi(ByteSource::FromBytes(encoded), walked));

        // Walked halfway, then a frame after the walk runs past the end of the file.
        MovieWalked half;
        WalkWrittenMovie(written((frames + index) / 2), half);
        QVERIFY(half.to > frames && half.to < index);
        const ByteSource damaged =
            ByteSource::FromBytes(WithLe32(encoded, half.to + 4, quint32(encoded.size())));
        QVERIFY(!IsWholeWrittenAvi(damaged, half));
        // What was walked is not read again; a walk of another movie list is not used.
        QVERIFY(IsWholeWrittenAvi(damaged, walked));
        QVERIFY(!IsWholeWrittenAvi(damaged, {frames + 8, index}));
    }

    // A file's reads give its own bytes however they step through it: header by header through
    // the window, across the window's end, far apart, backwards, large and past the end.
    void fileReadsGiveTheFilesBytes_data() {
        QTest::addColumn<QList<qint64>>("reads"); // offset and length, in turn
        const auto steps = [](qint64 from, qint64 step, int count, qint64 length) {
            QList<qint64> reads;
            for (int i = 0; i < count; ++i)
                reads << from + i * step << length;
            return reads;
        };
        QTest::newRow("headers close together") << steps(0, 200, 1500, 12);
        QTest::newRow("headers as far apart as a window still serves")
            << steps(100, 16 * 1024, 10, 12);
        // The window opens at the second read; the last read ends one byte past it.
        QTest::newRow("across the window's end") << QList<qint64>{0, 12} +
                                                        steps(100, 16000, 5, 12) +
                                                        QList<qint64>{100 + 64 * 1024 - 11, 12};
        QTest::newRow("headers far apart") << steps(7, 100000, 3, 12);
        // Frames close together with a large sound chunk between them: the window opens again
        // at the first frame after it.
        QTest::newRow("one far step among close ones")
            << steps(0, 3000, 4, 12) + steps(100000, 3000, 4, 12) + steps(250000, 3000, 4, 12);
        QTest::newRow("backwards") << steps(5000, -1000, 5, 12);
        QTest::newRow("a large read among header reads")
            << QList<qint64>{0, 12, 200, 40000, 400, 12, 300, 12};
        QTest::newRow("up to the end and past it")
            << steps(FileReadsSize - 3000, 1000, 3, 12) +
                   QList<qint64>{FileReadsSize - 6, 12, FileReadsSize, 12, FileReadsSize + 10, 12};
    }
    void fileReadsGiveTheFilesBytes() {
        QFETCH(QList<qint64>, reads);
        QByteArray bytes(FileReadsSize, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 31) ^ (i >> 8));
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("bytes"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QVERIFY(CheckFileBytes(path, [&](const ByteSource& source) {
            for (qsizetype i = 0; i < reads.size(); i += 2) {
                const qint64 offset = reads[i];
                const QByteArray expected =
                    offset < bytes.size() ? bytes.mid(offset, reads[i + 1]) : QByteArray();
                if (ReadWithin(source, offset, reads[i + 1]) != expected) {
                    qWarning("read %lld of %lld bytes at %lld differs", i / 2, reads[i + 1],
                             offset);
                    return false;
                }
            }
            return true;
        }));
    }

    // The fuzz seeds are whole or not as their names and the fuzz README say.
    void fuzzSeeds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("whole");
        for (const char* name : {"encoder_whole.avi", "opendml_whole.avi",
                                 "idx1_from_file_start.avi", "movi_rec_lists.avi"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name :
             {"encoder_cut_28.avi", "encoder_cut_172.avi", "encoder_cut_400.avi",
              "encoder_full_tmpfs_4096.avi", "encoder_full_disk_freed.avi",
              "opendml_extension_cut.avi", "movi_chunk_past_end.avi", "idx1_entry_outside_movi.avi",
              "junk_claims_255.avi", "riff_12_bytes.avi", "movi_claims_more_than_riff.avi",
              "header_claims_16mib_in_340_bytes.avi"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void fuzzSeeds() {
        QFETCH(QString, name);
        QFETCH(bool, whole);
        const QString path = QStringLiteral(REEL_SOURCE_DIR "/tests/fuzz/seeds/") + name;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(OnFile(path, IsWholeAvi), whole);
    }

    void soundTrackInMp4_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sound");
        const QByteArray ftyp = Box("ftyp", "isom\0\0\0\0isom");
        const QByteArray mdat = Box("mdat", QByteArray(500, 'm'));
        QTest::newRow("sound track after the media data")
            << ftyp + mdat + Box("moov", Track("vide") + Track("soun")) << true;
        QTest::newRow("index first") << ftyp + Box("moov", Track("soun")) + mdat << true;
        QTest::newRow("video only") << ftyp + mdat + Box("moov", Track("vide")) << false;
        QTest::newRow("64-bit sizes")
            << ftyp + Box64("mdat", QByteArray(500, 'm')) + Box64("moov", Track("soun")) << true;
        QTest::newRow("last box runs to the end")
            << ftyp + Be32(0) + "moov" + Track("soun") << true;
        QTest::newRow("index cut off")
            << (ftyp + mdat + Box("moov", Track("soun"))).chopped(30) << false;
        QTest::newRow("box larger than the file")
            << ftyp + Be32(100000) + "mdat" + QByteArray(50, 'm') << false;
        QTest::newRow("box size too small") << ftyp + Be32(4) + "moov" + Track("soun") << false;
        QTest::newRow("handler box too short")
            << ftyp + Box("moov", Box("trak", Box("mdia", Box("hdlr", "\0\0\0\0")))) << false;
        QTest::newRow("not an MP4") << QByteArray("plain text, no boxes") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void soundTrackInMp4() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sound);
        QCOMPARE(Mp4HasSoundTrack(ByteSource::FromBytes(bytes)), sound);
    }

    // A sound track's edit list tells where it starts, how long it plays, and whether it cuts a
    // part of its media out between two edits, which players skip (lengths in thousandths of a
    // second, the movie's units; media times in 48,000ths, the sound's).
    void editsInMp4_data() {
        QTest::addColumn<QList<qint64>>("edits"); // length, media time, length, media time...
        QTest::addColumn<double>("firstSampleTime");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("skipsMedia");
        const double priming = -1024.0 / 48000;
        QTest::newRow("one edit") << QList<qint64>{8000, 1024} << priming << 8.0 << false;
        QTest::newRow("a part cut out")
            << QList<qint64>{2000, 1024, 4000, 1024 + 4 * 48000} << priming << 6.0 << true;
        QTest::newRow("edits one after another")
            << QList<qint64>{2000, 1024, 6000, 1024 + 2 * 48000} << priming << 8.0 << false;
        // The first edit lasts 1.0005 seconds, rounded to 1.001.
        QTest::newRow("rounded lengths")
            << QList<qint64>{1001, 0, 7000, 48024} << 0.0 << 8.001 << false;
        QTest::newRow("empty edit first") << QList<qint64>{500, -1, 8000, 0} << 0.5 << 8.0 << false;
        QTest::newRow("a pause between")
            << QList<qint64>{2000, 0, 1000, -1, 6000, 96000} << 0.0 << 8.0 << false;
        QTest::newRow("a part played again")
            << QList<qint64>{2000, 0, 2000, 48000} << 0.0 << 4.0 << true;
    }
    void editsInMp4() {
        QFETCH(QList<qint64>, edits);
        QFETCH(double, firstSampleTime);
        QFETCH(double, seconds);
        QFETCH(bool, skipsMedia);
        const auto timeScale = [](quint32 scale, quint32 duration) {
            return Be32(0) + Be32(0) + Be32(0) + Be32(scale) + Be32(duration);
        };
        QByteArray entries = Be32(0) + Be32(quint32(edits.size() / 2));
        for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
            entries += Be32(quint32(edits[i])) + Be32(quint32(edits[i + 1])) + Be32(0x10000);
        const QByteArray hdlr = Box("hdlr", QByteArray(8, '\0') + "soun" + QByteArray(13, '\0'));
        const QByteArray track =
            Box("trak", Box("tkhd", QByteArray(84, '\0')) + Box("edts", Box("elst", entries)) +
                            Box("mdia", Box("mdhd", timeScale(48000, 8 * 48000)) + hdlr));
        const std::optional<Mp4Movie> mp4Movie = ReadMp4Movie(ByteSource::FromBytes(
            Box("ftyp", "isom\0\0\0\0isom") + Box("mdat", QByteArray(500, 'm')) +
            Box("moov", Box("mvhd", timeScale(1000, 8000)) + track)));
        QVERIFY(mp4Movie && mp4Movie->tracks.size() == 1);
        const Mp4Track& sound = mp4Movie->tracks.front();
        QCOMPARE(sound.handler, QByteArray("soun"));
        QVERIFY2(std::abs(sound.firstSampleTime - firstSampleTime) < 1e-9,
                 qPrintable(QString::number(sound.firstSampleTime)));
        QVERIFY2(std::abs(sound.seconds - seconds) < 1e-9,
                 qPrintable(QString::number(sound.seconds)));
        QCOMPARE(sound.skipsMedia, skipsMedia);
    }

    // Each kind of sound names its channels in its own configuration box, and a kind no row
    // knows is decoded first; the description's own count says 1 here, so only the box gives 6.
    void soundKindsInMp4_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("configuration");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("soundUnreadable");
        // Version and flags, then 5.1 AAC: the stream descriptor, its decoder configuration
        // (MPEG-4 audio) and the codec's own bytes (object type 2, 48 kHz, 6 channels).
        const QByteArray esds =
            Be32(0) + QByteArray::fromHex("0323000000041540150000000000000000000000050211b0");
        QTest::newRow("AAC") << QByteArray("mp4a") << Box("esds", esds) << 6 << false;
        // Coding mode 7 (three front, two surround) and the low-frequency channel.
        QTest::newRow("AC-3") << QByteArray("ac-3") << Box("dac3", QByteArray::fromHex("003c00"))
                              << 6 << false;
        QTest::newRow("E-AC-3") << QByteArray("ec-3")
                                << Box("dec3", QByteArray::fromHex("0000000f00")) << 6 << false;
        QTest::newRow("ALAC") << QByteArray("alac")
                              << Box("alac", QByteArray(13, '\0') + '\x06' + QByteArray(22, '\0'))
                              << 6 << false;
        // Stream information stores the channels less one, in bits 3 to 1 of its 13th byte.
        QTest::newRow("FLAC") << QByteArray("fLaC")
                              << Box("dfLa", QByteArray(20, '\0') + '\x0a' + QByteArray(21, '\0'))
                              << 6 << false;
        QTest::newRow("Opus") << QByteArray("Opus")
                              << Box("dOps", QByteArray::fromHex("000601380000bb800000")) << 6
                              << true;
        QTest::newRow("AMR, no row")
            << QByteArray("samr") << Box("damr", QByteArray(9, '\0')) << 0 << true;
    }
    void soundKindsInMp4() {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, configuration);
        QFETCH(int, channels);
        QFETCH(bool, soundUnreadable);
        // Reserved bytes and the data reference, version 0, one channel of 16 bits at 48 kHz.
        const QByteArray entry = QByteArray(6, '\0') + QByteArray::fromHex("0001") +
                                 QByteArray(8, '\0') + QByteArray::fromHex("00010010") +
                                 QByteArray(4, '\0') + Be32(48000u << 16) + configuration;
        const QByteArray descriptions = Be32(0) + Be32(1) + Box(kind.constData(), entry);
        const QByteArray hdlr = Box("hdlr", QByteArray(8, '\0') + "soun" + QByteArray(13, '\0'));
        const QByteArray sound = Box(
            "trak", Box("tkhd", QByteArray(84, '\0')) +
                        Box("mdia", hdlr + Box("minf", Box("stbl", Box("stsd", descriptions)))));
        const std::optional<Mp4Movie> read =
            ReadMp4Movie(ByteSource::FromBytes(Box("moov", Track("vide") + sound)));
        QVERIFY(read && read->tracks.size() == 2);
        const ConversionPlan plan = PlanConversion(read, true);
        QVERIFY(plan.hasSound);
        QCOMPARE(plan.soundChannels, channels);
        QCOMPARE(plan.soundUnreadable, soundUnreadable);
        QCOMPARE(plan.decodeSound, soundUnreadable);
    }

    // No reader asks for more bytes than the file holds, whatever its size fields claim: the
    // sound check once set aside 16 MiB for the header list of a 340-byte file.
    void readersAskNoMoreThanTheFileHolds_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray claimingHeader =
            "LIST" + Le32(16 * 1024 * 1024 - 1) + "hdrl" + EncoderHeader({85, 18}).mid(12);
        QTest::newRow("340 bytes, header list claiming 16 MiB")
            << Riff("AVI ", claimingHeader.left(340 - 12), 1000000);
        QTest::newRow("AVI as the encoder writes it")
            << EncoderRiff(EncoderHeader({85, 18}, true)) + Riff("AVIX", Movie());
        QTest::newRow("frames in rec lists, index counting from the start of the file")
            << Riff("AVI ", EncoderHeader({85, 18}) + InfoAndJunk(EncoderHeader({85, 18}).size()) +
                                List("movi", List("rec ", Frames()).repeated(2)) +
                                Index(EncoderMovieType + 12));
        QTest::newRow("movie list claiming 4 GiB")
            << Riff("AVI ", EncoderHeader({85, 18}) + Movie(0xfffffff0));
        const QByteArray ftyp = Box("ftyp", "isom\0\0\0\0isom");
        QTest::newRow("MP4") << ftyp + Box("mdat", QByteArray(500, 'm')) +
                                    Box("moov", Track("vide") + Track("soun"));
        QTest::newRow("MP4 movie box claiming 200 MB")
            << ftyp + Be32(200000000) + "moov" + Track("soun");
        QTest::newRow("MP4 64-bit box claiming 1 EiB")
            << ftyp + Be32(1) + "moov" + Be64(quint64(1) << 60) + Track("soun");
    }
    void readersAskNoMoreThanTheFileHolds() {
        QFETCH(QByteArray, bytes);
        // The whole file, then every cut of it, as the disk may leave it.
        for (qsizetype length = bytes.size(); length >= 0; --length) {
            const QByteArray cut = bytes.left(length);
            for (const auto check : {IsWholeAvi, AviHasSoundStream, Mp4HasSoundTrack}) {
                const Asked asked = AskedBy(check, cut);
                QVERIFY2(asked.largestLength <= length && asked.pastTheEnd <= 0,
                         qPrintable(QStringLiteral("a %1-byte file was asked for %2 bytes, "
                                                   "reaching %3 bytes past its end")
                                        .arg(length)
                                        .arg(asked.largestLength)
                                        .arg(asked.pastTheEnd)));
            }
        }
    }

    // Files as ffmpeg and the real encoder make them, and every cut of them, which must never
    // be read past their end.
    void realFiles_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<bool>("aviHasSound"); // after the real encoder
        const QStringList h264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p"};
        QTest::newRow("H.264 and AAC") << h264 + QStringList{"-c:a", "aac"} << true << true;
        QTest::newRow("index first")
            << h264 + QStringList{"-c:a", "aac", "-movflags", "+faststart"} << true << true;
        QTest::newRow("fragmented")
            << h264 + QStringList{"-c:a", "aac", "-movflags", "frag_keyframe+empty_moov"} << true
            << true;
        QTest::newRow("MP3 sound") << h264 + QStringList{"-c:a", "libmp3lame"} << true << true;
        // The encoder cannot read Opus sound and leaves it out.
        QTest::newRow("VP9 and Opus")
            << QStringList{"-c:v", "libvpx-vp9", "-c:a", "libopus"} << true << false;
        QTest::newRow("no sound") << h264 << false << false;
    }
    void realFiles() {
        QFETCH(QStringList, options);
        QFETCH(bool, withSound);
        QFETCH(bool, aviHasSound);
        QTemporaryDir clipFolder;
        const QString mp4 = clipFolder.filePath(QStringLiteral("clip.mp4"));
        const QString avi = clipFolder.filePath(QStringLiteral("clip.avi"));
        QVERIFY(MakeClip(mp4, options, withSound));
        QVERIFY(EncodeWithRealEncoder(mp4, avi));

        QCOMPARE(OnFile(mp4, Mp4HasSoundTrack), withSound);
        QVERIFY(OnFile(avi, IsWholeAvi));
        QCOMPARE(OnFile(avi, AviHasSoundStream), aviHasSound);
        QVERIFY(!OnFile(mp4, IsWholeAvi));
        QVERIFY(!OnFile(avi, Mp4HasSoundTrack));

        // A cut AVI tells its sound once it holds the header list, and never tells sound the
        // whole file lacks nor loses it as more of the file comes.
        const QByteArray aviBytes = ReadAll(avi);
        const qsizetype movieList = MovieListStart(aviBytes);
        QVERIFY(movieList > 0);
        bool soundTold = false;
        for (qsizetype length = 0; length < aviBytes.size(); length += 7) {
            const ByteSource cut = ByteSource::FromBytes(aviBytes.left(length));
            QVERIFY(!IsWholeAvi(cut));
            const bool sound = AviHasSoundStream(cut);
            QVERIFY2(!soundTold || sound, qPrintable(QString::number(length)));
            soundTold = sound;
            if (length >= movieList)
                QCOMPARE(sound, aviHasSound);
            else
                QVERIFY(!sound || aviHasSound);
        }
        // A cut MP4 tells its sound exactly when it holds the movie box whole.
        const QByteArray mp4Bytes = ReadAll(mp4);
        const qint64 movieBoxEnd = TopLevelBoxEnd(mp4Bytes, "moov");
        QVERIFY(movieBoxEnd > 0);
        for (qsizetype length = 0; length < mp4Bytes.size(); length += 7)
            QVERIFY2(Mp4HasSoundTrack(ByteSource::FromBytes(mp4Bytes.left(length))) ==
                         (withSound && length >= movieBoxEnd),
                     qPrintable(QString::number(length)));
    }

    // Cutting the start of the sound in place leaves a whole file whose indexes read the sound
    // without the cut bytes, and whose stream is that much shorter; a cut smaller than a chunk
    // header takes a header's worth. Anything not laid out as the encoder lays it out is left
    // alone.
    void soundStartCut_data() {
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<bool>("openDml");
        QTest::addColumn<double>("seconds");
        // The bytes of sound cut, or -1 for a file left alone.
        QTest::addColumn<int>("cut");
        QTest::addColumn<quint16>("format");
        for (const bool openDml : {false, true}) {
            const char* kind = openDml ? "OpenDML" : "legacy index";
            QTest::addRow("%s: the first chunk whole", kind)
                << QList<int>{64, 640, 640} << openDml << 0.004 << 64 << quint16(1);
            QTest::addRow("%s: within the first chunk", kind)
                << QList<int>{640, 640} << openDml << 0.01 << 160 << quint16(1);
            QTest::addRow("%s: across chunks", kind)
                << QList<int>{64, 640, 640} << openDml << 0.02 << 320 << quint16(1);
            QTest::addRow("%s: one sample", kind)
                << QList<int>{640, 640} << openDml << 0.000125 << 8 << quint16(1);
        }
        QTest::newRow("more than the sound holds")
            << QList<int>{64, 64} << false << 1.0 << -1 << quint16(1);
        QTest::newRow("compressed sound")
            << QList<int>{640, 640} << false << 0.01 << -1 << quint16(0x55);
    }
    void soundStartCut() {
        QFETCH(QList<int>, chunks);
        QFETCH(bool, openDml);
        QFETCH(double, seconds);
        QFETCH(int, cut);
        QFETCH(quint16, format);
        QByteArray sound;
        const QByteArray avi = PcmAvi(chunks, openDml, sound, format);
        QVERIFY(IsWholeAvi(ByteSource::FromBytes(avi)));
        QCOMPARE(SoundByIndex(avi, openDml), sound);
        const std::optional<QList<BytesAt>> changes =
            SoundStartCut(ByteSource::FromBytes(avi), seconds);
        QCOMPARE(changes.has_value(), cut >= 0);
        if (!changes)
            return;
        QByteArray changed = avi;
        for (const BytesAt& change : *changes)
            changed.replace(change.offset, change.bytes.size(), change.bytes);
        QCOMPARE(changed.size(), avi.size());
        QVERIFY(IsWholeAvi(ByteSource::FromBytes(changed)));
        QCOMPARE(SoundByIndex(changed, false), sound.mid(cut));
        if (openDml)
            QCOMPARE(SoundByIndex(changed, true), sound.mid(cut));
        const std::optional<double> before = AviSoundSeconds(ByteSource::FromBytes(avi));
        const std::optional<double> after = AviSoundSeconds(ByteSource::FromBytes(changed));
        QVERIFY(before && after);
        QCOMPARE(*before - *after, cut / 2 / 8000.0);
    }

    // The index must find every chunk cut: one it misses leaves the file alone.
    void soundStartCutNeedsEveryIndexEntry() {
        QByteArray sound;
        QByteArray avi = PcmAvi({64, 640}, false, sound);
        const qsizetype firstSoundEntry = avi.indexOf("01wb", avi.indexOf("idx1"));
        avi.replace(firstSoundEntry, 16, avi.mid(firstSoundEntry - 16, 16));
        QVERIFY(!SoundStartCut(ByteSource::FromBytes(avi), 0.004));
    }

    void missingFileChecksFalse() {
        QVERIFY(!OnFile(QStringLiteral("/no/such/file.avi"), IsWholeAvi));
    }
};

QTEST_APPLESS_MAIN(TestMediaReaders)
#include "test_media_readers.moc"
