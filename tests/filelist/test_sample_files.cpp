/*
 * Tests the recorded list of sample files. This covers the byte cipher applied to the '|'-joined
 * path list, and the recording of the program's Samples folder into the Snapshot setting. It also
 * covers PushButton9_Click, which adds the recorded samples to the file list and asks whether to
 * open that folder. The Samples fixture builds a test window with sample files, collects the URLs
 * the form would open, and decodes the stored setting back to paths. A click adds files only after
 * a list has been recorded. Each click takes the next scripted yes/no answer.
 */
#include "filelist/file_list_model.h"
#include "filelist/sample_files.h"
#include "platform/system/settings_store.h"
#include "support/fixtures.h"
#include "support/program_assets.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QtTest>

class TestSampleFiles : public QObject {
    Q_OBJECT
private slots:
    void encodingFollowsTheKeyByteByByte_data();
    void encodingFollowsTheKeyByteByByte();
    void encodingRoundTrips_data();
    void encodingRoundTrips();
    void encodingYieldsNowAndThenOnLongLists();
    void shortListIsEncodedWithoutYielding();
    void recordingListsEverySampleFileInOrder();
    void recordingWithoutSamplesStoresEmptyText();
    void buttonAddsEachRecordedSampleOnce();
    void buttonSkipsDeletedAndLaterSamples();
    void buttonWithoutRecordAddsNothingButStillAsks();
    void buttonOpensTheSamplesFolderOnYesOnly();
    void buttonKeepsPathsExactlyAsRecorded();

private:
    // Fixture for the recording and button tests; its constructor writes each named file, with the
    // content "sample", under programFolder/Samples.
    struct Samples {
        TestWindow window;
        QString folder;
        QList<QUrl> opened;
        Samples(const QStringList& names);
        QStringList recordedPaths() const;
    };
};

TestSampleFiles::Samples::Samples(const QStringList& names) {
    folder = window.programFolder() + QStringLiteral("/Samples");
    for (const QString& name : names)
        WriteFile(folder + QLatin1Char('/') + name, "sample");
    window.form->SetShortTitle();
    // The lambda keeps this, so a Samples object must stay where it was built for as long as the
    // form may open a URL; opened collects each URL instead of launching it.
    window.form->services().openUrl = [this](const QUrl& url) { opened.append(url); };
}

QStringList TestSampleFiles::Samples::recordedPaths() const {
    // The setting holds the encoded bytes as Latin-1 characters, so toLatin1 recovers them one
    // byte per character before decoding and UTF-8 conversion.
    const QByteArray stored = window.settings->read(SettingKey::Snapshot).toLatin1();
    const QString list = QString::fromUtf8(DecodeSampleList(stored, SampleListKey));
    // Splitting empty text would give one empty path, so empty text maps to an empty list.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char('|'));
}

void TestSampleFiles::encodingFollowsTheKeyByteByByte_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("encoded");
    // 'a' (97) + 't' (116) = 213; the key moves on by one for every byte and starts again.
    QTest::newRow("first key byte") << QByteArray("a") << QByteArray("\xd5");
    QTest::newRow("key cycles after eight bytes")
        << QByteArray("\x01\x01\x01\x01\x01\x01\x01\x01\x01") << QByteArray("ubsoxjdlu");
    // 200 + 116 = 316 is above 255, so 255 is taken off: 61.
    QTest::newRow("sum above 255 wraps") << QByteArray("\xc8") << QByteArray("=");
    // 139 + 116 = 255 is the largest value kept as it is.
    QTest::newRow("sum of 255 stays") << QByteArray("\x8b") << QByteArray("\xff");
}

void TestSampleFiles::encodingFollowsTheKeyByteByByte() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, encoded);
    // Each row checks both directions with the same key, so decoding must undo the wrap shown in
    // the rows.
    QCOMPARE(EncodeSampleList(text, SampleListKey), encoded);
    QCOMPARE(DecodeSampleList(encoded, SampleListKey), text);
}

void TestSampleFiles::encodingRoundTrips_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii paths") << QStringLiteral(
        "/opt/reelwright/Samples/Colour Bars.mp4|/opt/reelwright/Samples/~draft.mp4");
    QTest::newRow("non-ascii names") << QStringLiteral(
        "/home/zoë/Samples/Café Überfahrt.mp4|/srv/映像/サンプル.mp4|/tmp/🎬 clip.mp4");
    QString every;
    // Every seventh code point below 0x3000 spans one-, two- and three-byte UTF-8 forms.
    for (int code = 1; code < 0x3000; code += 7)
        every.append(QChar(code));
    QTest::newRow("many code points") << every;
    QStringList paths;
    for (int i = 0; i < 900; ++i)
        paths.append(QStringLiteral("/usr/lib/reelwright-converter/Samples/clip %1.mp4").arg(i));
    // The 900 paths are 48 to 50 characters each, which with 899 separators makes 45789
    // characters.
    QTest::newRow("longer than 32767 characters") << paths.join(QLatin1Char('|'));
}

void TestSampleFiles::encodingRoundTrips() {
    QFETCH(QString, list);
    const QByteArray bytes = list.toUtf8();
    const QByteArray encoded = EncodeSampleList(bytes, SampleListKey);
    // Encoding must keep one byte per input byte, must produce no zero byte, and must change any
    // non-empty input.
    QCOMPARE(encoded.size(), bytes.size());
    QVERIFY(!encoded.contains('\0'));
    if (!bytes.isEmpty())
        QVERIFY(encoded != bytes);
    QCOMPARE(QString::fromUtf8(DecodeSampleList(encoded, SampleListKey)), list);
}

void TestSampleFiles::encodingYieldsNowAndThenOnLongLists() {
    const QByteArray text(100'000, 'x');
    int yields = 0;
    const QByteArray encoded = EncodeSampleList(text, SampleListKey, [&] { ++yields; });
    // 100000 bytes must yield between 2 and 1000 times, and decoding the result must yield exactly
    // as often.
    QVERIFY2(yields >= 2, "the window must be served during a long list");
    QVERIFY2(yields <= 1000, "serving the window for every byte makes long lists slow");
    int decodeYields = 0;
    QCOMPARE(DecodeSampleList(encoded, SampleListKey, [&] { ++decodeYields; }), text);
    QCOMPARE(decodeYields, yields);
}

void TestSampleFiles::shortListIsEncodedWithoutYielding() {
    const QByteArray text(4096, 'x');
    int yields = 0;
    const QByteArray encoded = EncodeSampleList(text, SampleListKey, [&] { ++yields; });
    // 4096 bytes must not yield at all, in either direction.
    QCOMPARE(yields, 0);
    QCOMPARE(DecodeSampleList(encoded, SampleListKey, [&] { ++yields; }), text);
    QCOMPARE(yields, 0);
}

void TestSampleFiles::recordingListsEverySampleFileInOrder() {
    Samples samples({QStringLiteral("b.mp4"), QStringLiteral("A.mp4"), QStringLiteral("~c.mp4"),
                     QStringLiteral(".hidden.mp4"), QStringLiteral("notes.txt"),
                     QStringLiteral("Überblick.mp4"), QStringLiteral("sub/inner.mp4")});
    // The file in sub is left out, and the rest appear in the order shown below, as full paths
    // under the Samples folder.
    RecordSampleList(*samples.window.settings, samples.window.programFolder());
    const QString folder = samples.folder + QLatin1Char('/');
    // Hidden files and other types are included, subfolders are not looked into.
    QCOMPARE(
        samples.recordedPaths(),
        QStringList({folder + QStringLiteral(".hidden.mp4"), folder + QStringLiteral("A.mp4"),
                     folder + QStringLiteral("b.mp4"), folder + QStringLiteral("notes.txt"),
                     folder + QStringLiteral("~c.mp4"), folder + QStringLiteral("Überblick.mp4")}));
}

void TestSampleFiles::recordingWithoutSamplesStoresEmptyText() {
    TestWindow window;
    RecordSampleList(*window.settings, window.programFolder());
    // With no Samples folder the setting is still written, holding empty text; an empty Samples
    // folder gives the same.
    QVERIFY(window.settings->contains(SettingKey::Snapshot));
    QCOMPARE(window.settings->read(SettingKey::Snapshot), QString());

    QDir(window.programFolder()).mkdir(QStringLiteral("Samples"));
    RecordSampleList(*window.settings, window.programFolder());
    QCOMPARE(window.settings->read(SettingKey::Snapshot), QString());
}

void TestSampleFiles::buttonAddsEachRecordedSampleOnce() {
    Samples samples({QStringLiteral("one.mp4"), QStringLiteral("two.mp4")});
    RecordSampleList(*samples.window.settings, samples.window.programFolder());
    Form1& form = *samples.window.form;
    // two.mp4 is listed before either click.
    form.fileList().add(samples.folder + QStringLiteral("/two.mp4"));

    samples.window.prompts.yesNoAnswers.append({false, false});
    // Two clicks with two "no" answers: one.mp4 is appended once, after the entry already there,
    // and two.mp4 is not added again.
    form.PushButton9_Click();
    form.PushButton9_Click();
    QCOMPARE(form.fileList().entries(), QStringList({samples.folder + QStringLiteral("/two.mp4"),
                                                     samples.folder + QStringLiteral("/one.mp4")}));
    QCOMPARE(samples.window.prompts.shown.size(), 2);
    for (const ScriptedPrompts::Shown& shown : samples.window.prompts.shown) {
        QCOMPARE(shown.kind, ScriptedPrompts::Kind::YesNo);
        QCOMPARE(shown.caption, QStringLiteral("Reelwright Converter"));
        QCOMPARE(shown.text, OpenSamplesFolderQuestion);
    }
}

void TestSampleFiles::buttonSkipsDeletedAndLaterSamples() {
    Samples samples({QStringLiteral("kept.mp4"), QStringLiteral("deleted.mp4")});
    RecordSampleList(*samples.window.settings, samples.window.programFolder());
    // The file deleted after recording is skipped, and later.mp4, written after recording, is not
    // in the record, so only kept.mp4 is added.
    QVERIFY(QFile::remove(samples.folder + QStringLiteral("/deleted.mp4")));
    WriteFile(samples.folder + QStringLiteral("/later.mp4"), "later");

    samples.window.prompts.yesNoAnswers.append({false});
    samples.window.form->PushButton9_Click();
    QCOMPARE(samples.window.form->fileList().entries(),
             QStringList({samples.folder + QStringLiteral("/kept.mp4")}));
}

void TestSampleFiles::buttonWithoutRecordAddsNothingButStillAsks() {
    Samples samples({QStringLiteral("one.mp4")});
    samples.window.prompts.yesNoAnswers.append({false});
    // Without a recorded list no file is added, yet the question is still asked once.
    samples.window.form->PushButton9_Click();
    QCOMPARE(samples.window.form->fileList().count(), 0);
    QCOMPARE(samples.window.prompts.shown.size(), 1);
    QCOMPARE(samples.window.prompts.shown[0].kind, ScriptedPrompts::Kind::YesNo);
}

void TestSampleFiles::buttonOpensTheSamplesFolderOnYesOnly() {
    Samples samples({QStringLiteral("one.mp4")});
    RecordSampleList(*samples.window.settings, samples.window.programFolder());
    samples.window.prompts.yesNoAnswers.append({false, true});
    // The first click answers no, so nothing opens; the second answers yes and opens the Samples
    // folder as a local-file URL with a trailing slash. The list still holds one file, since the
    // second click adds nothing new.
    samples.window.form->PushButton9_Click();
    QVERIFY(samples.opened.isEmpty());
    samples.window.form->PushButton9_Click();
    QCOMPARE(samples.opened, QList<QUrl>({QUrl::fromLocalFile(samples.window.programFolder() +
                                                              QStringLiteral("/Samples/"))}));
    QCOMPARE(samples.window.form->fileList().count(), 1);
}

void TestSampleFiles::buttonKeepsPathsExactlyAsRecorded() {
    Samples samples({QStringLiteral("clip.mp4")});
    // A list recorded with a doubled separator still names an existing file; it is listed as
    // recorded, not tidied.
    const QString recorded = samples.folder + QStringLiteral("//clip.mp4");
    // The encoded bytes are stored as Latin-1 characters, one per byte, the same form
    // recordedPaths reads back.
    samples.window.settings->write(SettingKey::Snapshot, QString::fromLatin1(EncodeSampleList(
                                                             recorded.toUtf8(), SampleListKey)));
    samples.window.prompts.yesNoAnswers.append({false});
    samples.window.form->PushButton9_Click();
    // The entry keeps the recorded doubled slash rather than a normalized path.
    QCOMPARE(samples.window.form->fileList().entries(), QStringList({recorded}));
}

QTEST_MAIN(TestSampleFiles)
#include "test_sample_files.moc"
