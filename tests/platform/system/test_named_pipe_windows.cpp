#include "platform/system/named_pipe.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// No pipe can stand in a folder on Windows: the pipe tells so and makes nothing, and the sound
// is decoded into a file of that name first.
class TestNamedPipeWindows : public QObject {
    Q_OBJECT
private slots:
    void nothingIsMade() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sound.wav"));
        const NamedPipe pipe(path);
        QVERIFY(pipe.error() != 0);
        pipe.release();
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestNamedPipeWindows)
#include "test_named_pipe_windows.moc"
