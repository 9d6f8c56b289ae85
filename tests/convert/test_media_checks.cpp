/*
 * Tests the AVI completeness check and the MP4 sound-track check, first on byte strings built in
 * memory and then on clips made by ffmpeg and passed through the real encoder. The helpers build
 * little-endian RIFF chunks and big-endian MP4 boxes. The data-driven slots wrap each row in
 * ByteSource::FromBytes, while OnFile runs a check on a file on disk. realFiles also feeds every
 * prefix of the real files to the checks, in 7-byte steps.
 */
#include "convert/avi_file.h"
#include "convert/mp4_file.h"
#include "support/media.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// Writes the value as four little-endian bytes, as RIFF size fields use; 1004 becomes EC 03 00 00.
QByteArray Le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Writes four big-endian bytes, as MP4 box size fields use.
QByteArray Be32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Eight big-endian bytes, for the 64-bit size that follows a box type when the 32-bit size is 1.
QByteArray Be64(quint64 value) {
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A RIFF chunk of the given form whose size field claims declared bytes, holding data.
QByteArray Riff(const char* form, const QByteArray& data, qint64 declared = -1) {
    // The size counts the form code and the data but not the eight-byte "RIFF" and size header.
    // With 1000 data bytes the field holds 1004 and the chunk is 1012 bytes long. A declared value
    // that does not match lets rows build lying headers.
    const QByteArray body = QByteArray(form) + data;
    return "RIFF" + Le32(quint32(declared < 0 ? body.size() : declared)) + body;
}

// The size counts the box's own eight-byte header, so a 500-byte payload gives a size of 508.
QByteArray Box(const char* type, const QByteArray& payload) {
    return Be32(quint32(8 + payload.size())) + type + payload;
}

// The same box with its size in the 64-bit field.
QByteArray Box64(const char* type, const QByteArray& payload) {
    // The 16 covers the size, the type and the 64-bit size field, so a 500-byte payload gives 516.
    return Be32(1) + type + Be64(quint64(16 + payload.size())) + payload;
}

QByteArray Track(const char* handler) {
    // The handler type follows eight zero bytes inside "hdlr", so "vide" or "soun" chooses what
    // kind of track this is.
    const QByteArray hdlr = Box("hdlr", QByteArray(8, '\0') + handler + QByteArray(13, '\0'));
    return Box("trak", Box("tkhd", QByteArray(84, '\0')) + Box("mdia", Box("mdhd", "") + hdlr));
}

// An unopenable file gives empty bytes, so the prefix loops below then run no steps.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool OnFile(const QString& path, bool (*check)(const ByteSource&)) {
    return CheckFileBytes(path, check);
}
} // namespace

class TestMediaChecks : public QObject {
    Q_OBJECT
private slots:
    void wholeAvi_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        // An even length, so no chunk in these rows needs a pad byte.
        const QByteArray data(1000, 'x');
        QTest::newRow("one chunk") << Riff("AVI ", data) << true;
        // Ten bytes fewer than the size field claims.
        QTest::newRow("cut short") << Riff("AVI ", data).chopped(10) << false;
        // As the encoder leaves it on a full disk: the header counts fewer bytes than it wrote.
        QTest::newRow("more bytes than declared") << Riff("AVI ", data, 800) << false;
        QTest::newRow("extension chunks")
            << Riff("AVI ", data) + Riff("AVIX", data) + Riff("AVIX", data) << true;
        QTest::newRow("extension chunk cut short")
            << Riff("AVI ", data) + Riff("AVIX", data).chopped(1) << false;
        // Only an "AVIX" form may follow the first chunk.
        QTest::newRow("second chunk not an extension")
            << Riff("AVI ", data) + Riff("AVI ", data) << false;
        QTest::newRow("extension first") << Riff("AVIX", data) << false;
        QTest::newRow("another RIFF form") << Riff("WAVE", data) << false;
        // "abc" makes a 7-byte body. The odd size needs one pad byte to reach an even boundary, so
        // the whole file is 16 bytes.
        QTest::newRow("odd size with its pad byte") << Riff("AVI ", "abc") + '\0' << true;
        QTest::newRow("odd size without its pad byte") << Riff("AVI ", "abc") << false;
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
        // A size of 0 makes the box run to the end of the file.
        QTest::newRow("last box runs to the end")
            << ftyp + Be32(0) + "moov" + Track("soun") << true;
        QTest::newRow("index cut off")
            << (ftyp + mdat + Box("moov", Track("soun"))).chopped(30) << false;
        // Claims 100000 bytes where only 58 follow.
        QTest::newRow("box larger than the file")
            << ftyp + Be32(100000) + "mdat" + QByteArray(50, 'm') << false;
        // A size of 4 is smaller than the eight-byte header itself.
        QTest::newRow("box size too small") << ftyp + Be32(4) + "moov" + Track("soun") << false;
        // The handler box ends before the place where a handler type would sit.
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

    // Files as ffmpeg and the real encoder make them, and every cut of them, which must never
    // be read past their end.
    void realFiles_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("withSound");
        // Whether sound should survive the encoder, which can differ from withSound.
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
        // The clip and its encoding must both succeed, because QVERIFY leaves the slot at the
        // first failure.
        QVERIFY(MakeClip(mp4, options, withSound));
        QVERIFY(EncodeWithRealEncoder(mp4, avi));

        QCOMPARE(OnFile(mp4, Mp4HasSoundTrack), withSound);
        QVERIFY(OnFile(avi, IsWholeAvi));
        QCOMPARE(OnFile(avi, AviHasSoundStream), aviHasSound);
        // Each check must also reject the other format's file.
        QVERIFY(!OnFile(mp4, IsWholeAvi));
        QVERIFY(!OnFile(avi, Mp4HasSoundTrack));

        const QByteArray mp4Bytes = ReadAll(mp4);
        const QByteArray aviBytes = ReadAll(avi);
        // Every prefix, from 0 bytes upward, is shorter than the file, so none of them may pass as
        // whole. The sound result is ignored here: the call only has to run on cut data.
        for (qsizetype length = 0; length < aviBytes.size(); length += 7) {
            const ByteSource cut = ByteSource::FromBytes(aviBytes.left(length));
            QVERIFY(!IsWholeAvi(cut));
            AviHasSoundStream(cut);
        }
        // As above for the MP4 file, with the results left unchecked.
        for (qsizetype length = 0; length < mp4Bytes.size(); length += 7)
            Mp4HasSoundTrack(ByteSource::FromBytes(mp4Bytes.left(length)));
    }

    void missingFileChecksFalse() {
        // A path that cannot be opened must give false, not a pass.
        QVERIFY(!OnFile(QStringLiteral("/no/such/file.avi"), IsWholeAvi));
    }
};

// The checks need no event loop, so no application object is made.
QTEST_APPLESS_MAIN(TestMediaChecks)
#include "test_media_checks.moc"
