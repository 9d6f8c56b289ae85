#include "platform/named_pipe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// No pipe can stand in a folder on Windows: the pipe tells so, and the empty file it was to
// replace stands for the sound to be decoded into first.
class TestNamedPipeWindows : public QObject {
    Q_OBJECT
private slots:
    void theEmptyFileStands() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("clip.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        const NamedPipe pipe(path);
        QVERIFY(pipe.error() != 0);
        pipe.release();
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNamedPipeWindows)
#include "test_named_pipe_windows.moc"
