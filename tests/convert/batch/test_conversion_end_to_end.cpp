#include "filelist/file_list_model.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/media.h"
#include "support/search_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {
// Names that a command line built as one text would break on, and the longest name.
const QStringList Names = {QStringLiteral("clip one.mp4"), QStringLiteral("it's \"quoted\".mp4"),
                           QStringLiteral("cost $HOME `id`.mp4"), QStringLiteral("café.mp4"),
                           QStringLiteral("-o dash.mp4"),
                           // As long as a name may be: its partial file's name is shortened.
                           QString(123, QChar(0xE9)) + QStringLiteral("x.mp4")};

const QStringList AviStreams = {QStringLiteral("video:h264"), QStringLiteral("audio:pcm_s16le")};

QByteArray Digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString AviName(const QString& mp4Name) {
    return mp4Name.chopped(4) + QStringLiteral(".avi");
}
} // namespace

class TestConversionEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // Every name reaches the encoder as one file, into a chosen folder or beside the sources.
    void convertsEveryName_data() {
        QTest::addColumn<QString>("sources"); // folder names under the test's root
        QTest::addColumn<QString>("out");     // empty: beside the sources
        QTest::newRow("into a folder") << "my videos"
                                       << "out $dir";
        QTest::newRow("beside the sources") << "clips ' \" $x"
                                            << "";
    }
    void convertsEveryName() {
        QFETCH(QString, sources);
        QFETCH(QString, out);
        TestWindow window;
        Form1& form = *window.form;
        form.SetShortTitle();
        const QString sourceFolder = window.workFolder(sources);
        QStringList names = Names;
        for (const QString& name : Names) {
            QVERIFY(MakeMp4(sourceFolder + QLatin1Char('/') + name));
            form.fileList().add(sourceFolder + QLatin1Char('/') + name);
        }
        QString outFolder = sourceFolder;
        if (out.isEmpty()) {
            Find<QRadioButton>(form, "Option2")->setChecked(true);
        } else {
            outFolder = window.workFolder(out);
            // A relative entry beginning with "-", as it would be typed.
            QVERIFY(MakeMp4(sourceFolder + QStringLiteral("/-lead.mp4")));
            form.fileList().add(QStringLiteral("-lead.mp4"));
            names.append(QStringLiteral("-lead.mp4"));
            Find<QRadioButton>(form, "Option1")->setChecked(true);
            Find<QLineEdit>(form, "Text1")->setText(outFolder + QLatin1Char('/'));
        }
        const QString previous = QDir::currentPath();
        QDir::setCurrent(sourceFolder);

        form.PushButton2_Click();
        QDir::setCurrent(previous);

        QCOMPARE(window.prompts.messageTexts(), QStringList{QStringLiteral("Done.")});
        for (const QString& name : std::as_const(names))
            QCOMPARE(ProbeStreams(outFolder + QLatin1Char('/') + AviName(name)), AviStreams);
        // Nothing else is left behind.
        QStringList written = QDir(outFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        written.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".mp4")); });
        QCOMPARE(written.size(), names.size());
    }

    // A file that is not a video, an AVI sent into its own folder, and a file deleted after it
    // was listed are named as failed; the good file is converted and the AVI source is left
    // exactly as it was.
    void failuresWithTheRealEncoder() {
        TestWindow window;
        window.form->SetShortTitle();
        const QString folder = window.workFolder(QStringLiteral("videos"));
        QVERIFY(MakeMp4(folder + QStringLiteral("/good.mp4")));
        QFile text(folder + QStringLiteral("/notes.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is a shopping list, not a video.\n");
        text.close();
        Find<QRadioButton>(*window.form, "Option2")->setChecked(true);
        window.form->fileList().add(folder + QStringLiteral("/good.mp4"));
        window.form->PushButton2_Click();
        const QString avi = folder + QStringLiteral("/good.avi");
        QCOMPARE(ProbeStreams(avi), AviStreams);
        const QByteArray before = Digest(avi);

        window.prompts.shown.clear();
        window.form->fileList().clear();
        const QString gone = folder + QStringLiteral("/gone.mp4");
        QVERIFY(MakeMp4(gone));
        window.form->fileList().addMany({folder + QStringLiteral("/notes.mp4"), avi, gone});
        QVERIFY(QFile::remove(gone));
        window.form->PushButton2_Click();

        QCOMPARE(window.prompts.messageTexts(),
                 QStringList{
                     QStringLiteral("Done.\n\n3 of 3 file(s) could not be converted:\n") + folder +
                     QStringLiteral("/notes.mp4: the encoder failed with exit code 1\n") + avi +
                     QStringLiteral(": its output would replace the file itself, so it "
                                    "was left as it is\n") +
                     gone + QStringLiteral(": it no longer exists")});
        QVERIFY(!QFile::exists(folder + QStringLiteral("/notes.avi")));
        QCOMPARE(Digest(avi), before);
    }

    // A folder added whole lists an older AVI beside its MP4; converting the MP4 beside itself
    // would replace a listed file.
    void listedAviIsKeptByteForByte() {
        TestWindow window;
        window.form->SetShortTitle();
        const QString folder = window.workFolder(QStringLiteral("videos"));
        const QString clip = folder + QStringLiteral("/clip.mp4");
        const QString avi = folder + QStringLiteral("/clip.avi");
        QVERIFY(MakeMp4(clip));
        QVERIFY(MakeMp4(folder + QStringLiteral("/older.mp4")));
        QVERIFY(EncodeWithRealEncoder(folder + QStringLiteral("/older.mp4"), avi));
        const QByteArray before = Digest(avi);
        window.form->fileList().addMany({avi, clip});
        Find<QRadioButton>(*window.form, "Option2")->setChecked(true);

        window.form->PushButton2_Click();

        QCOMPARE(Digest(avi), before);
        QCOMPARE(window.prompts.messageTexts(),
                 QStringList{QStringLiteral("Done.\n\n2 of 2 file(s) could not be converted:\n") +
                             avi +
                             QStringLiteral(": its output would replace the file itself, so it "
                                            "was left as it is\n") +
                             clip + QStringLiteral(": its output would replace ") + avi +
                             QStringLiteral(", which is in the list; nothing was written")});
    }

    // The encoder cannot read Opus sound: without ffmpeg to decode it first, it writes the
    // picture alone and ends well. The AVI is kept, and the user is told that it has no sound.
    void outputWithoutTheSourcesSoundIsNamed() {
        TestWindow window;
        window.form->SetShortTitle();
        const QString folder = window.workFolder(QStringLiteral("videos"));
        const QString opus = folder + QStringLiteral("/download.mp4");
        const QString silent = folder + QStringLiteral("/silent.mp4");
        QVERIFY(MakeClip(opus, {"-c:v", "libvpx-vp9", "-c:a", "libopus"}));
        QVERIFY(MakeClip(silent, {"-c:v", "libx264", "-pix_fmt", "yuv420p"}, false));
        QVERIFY(MakeMp4(folder + QStringLiteral("/good.mp4")));
        window.form->fileList().addMany({opus, silent, folder + QStringLiteral("/good.mp4")});
        Find<QRadioButton>(*window.form, "Option2")->setChecked(true);

        {
            const QTemporaryDir noDecoder;
            const SearchPath withoutDecoder(noDecoder.path());
            window.form->PushButton2_Click();
        }

        QCOMPARE(window.prompts.messageTexts(),
                 QStringList{QStringLiteral("Done.\n\nconverted without sound (the encoder "
                                            "cannot read its audio):\n") +
                             opus +
                             QStringLiteral("\n\nconverted, but an AVI cannot hold all of it:\n") +
                             opus + QStringLiteral(": some players cannot play VP9 in an AVI")});
        QCOMPARE(ProbeStreams(folder + QStringLiteral("/download.avi")),
                 QStringList{QStringLiteral("video:vp9")});
        QCOMPARE(ProbeStreams(folder + QStringLiteral("/silent.avi")),
                 QStringList{QStringLiteral("video:h264")});
        QCOMPARE(ProbeStreams(folder + QStringLiteral("/good.avi")), AviStreams);
    }
};

QTEST_MAIN(TestConversionEndToEnd)
#include "test_conversion_end_to_end.moc"
