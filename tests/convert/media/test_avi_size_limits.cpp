// The real encoder writing under a file size limit, as on a disk that fills up: it ends well
// and leaves a cut file, sometimes one whose RIFF size fits its length, and the whole-AVI check
// must see every such file as not whole.
#include "convert/media/avi_file.h"
#include "support/media.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {
// Runs the encoder as the program runs it, under prlimit so that it may write no file larger
// than limit bytes (by default no limit). Started from an argument list, never through a
// shell. False when it was stopped by a signal or did not end in time.
bool EncodeWithLimit(const QString& source, const QString& output,
                     const QString& limit = QStringLiteral("unlimited")) {
    const QStringList arguments = {QStringLiteral("--fsize=") + limit,
                                   QStringLiteral("--"),
                                   QStringLiteral(REEL_MENCODER_PATH),
                                   QStringLiteral("-really-quiet"),
                                   QStringLiteral("-oac"),
                                   QStringLiteral("pcm"),
                                   QStringLiteral("-ovc"),
                                   QStringLiteral("copy"),
                                   source,
                                   QStringLiteral("-o"),
                                   output};
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("prlimit")), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
}

bool IsWholeAviFile(const QString& path) {
    return CheckFileBytes(path, IsWholeAvi);
}
} // namespace

class TestAviSizeLimits : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    QString clip;
    qint64 wholeSize = 0;

private slots:
    void initTestCase() {
        // A write past the limit then fails with EFBIG instead of stopping the encoder, as on a
        // full disk; the encoder inherits the ignored signal.
        std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("prlimit")).isEmpty());
        clip = folder.filePath(QStringLiteral("clip.mp4"));
        QVERIFY(MakeMp4(clip));
        const QString whole = folder.filePath(QStringLiteral("whole.avi"));
        QVERIFY(EncodeWithLimit(clip, whole));
        wholeSize = QFileInfo(whole).size();
        QVERIFY(wholeSize > 16384);
    }

    void wholeWithoutLimit() {
        QVERIFY(IsWholeAviFile(folder.filePath(QStringLiteral("whole.avi"))));
    }

    void cutByLimitIsNotWhole_data() {
        QTest::addColumn<qint64>("limit");
        // Limits at which the RIFF size once matched the cut length, so that the file passed
        // for whole: within the header list, just after it, and the header padded to 4 KiB
        // without the movie list; then limits spread over the rest of the file.
        for (const int limit : {1, 12, 28, 100, 172, 360, 400, 2232, 3072, 4096})
            QTest::addRow("%d bytes", limit) << qint64(limit);
        for (const int limit : {4097, 4104, 5120, 8192})
            QTest::addRow("%d bytes", limit) << qint64(limit);
        for (const int eighths : {1, 2, 3, 4, 5, 6, 7})
            QTest::addRow("%d/8 of the file", eighths) << wholeSize * eighths / 8;
        QTest::newRow("the file but its index's last byte") << wholeSize - 1;
    }
    void cutByLimitIsNotWhole() {
        QFETCH(qint64, limit);
        QVERIFY(limit < wholeSize);
        const QString output = folder.filePath(QStringLiteral("cut-%1.avi").arg(limit));
        QVERIFY(EncodeWithLimit(clip, output, QString::number(limit)));
        const qint64 written = QFileInfo(output).size();
        QVERIFY2(written <= limit, qPrintable(QStringLiteral("%1 bytes written").arg(written)));
        QVERIFY(!IsWholeAviFile(output));
        QFile::remove(output);
    }
};

QTEST_GUILESS_MAIN(TestAviSizeLimits)
#include "test_avi_size_limits.moc"
