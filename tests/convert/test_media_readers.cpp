#include "convert/avi_file.h"
#include "convert/mp4_file.h"
#include "support/media.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <algorithm>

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

// A movie list of a video frame and a block of sound, odd-sized as they may be.
QByteArray Movie(qint64 declared = -1) {
    return List("movi", Chunk("00dc", QByteArray(301, 'v')) + Chunk("01wb", QByteArray(64, 's')),
                declared);
}

// The legacy index the encoder writes after the first movie list.
QByteArray Index() {
    return Chunk("idx1", QByteArray(32, 'x'));
}

// The first RIFF of a file as the encoder writes it, around the given header list.
QByteArray EncoderRiff(const QByteArray& header) {
    return Riff("AVI ", header + InfoAndJunk(header.size()) + Movie() + Index());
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
} // namespace

class TestMediaChecks : public QObject {
    Q_OBJECT
private slots:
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
        QTemporaryDir folder;
        const QString mp4 = folder.filePath(QStringLiteral("clip.mp4"));
        const QString avi = folder.filePath(QStringLiteral("clip.avi"));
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

    void missingFileChecksFalse() {
        QVERIFY(!OnFile(QStringLiteral("/no/such/file.avi"), IsWholeAvi));
    }
};

QTEST_APPLESS_MAIN(TestMediaChecks)
#include "test_media_checks.moc"
