#include "channel_peer_windows.h"
#include "platform/system/captured_output.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The capture files in the temporary folder.
QStringList CaptureFiles() {
    return QDir::temp().entryList({QStringLiteral("program-output-*")}, QDir::Files);
}
} // namespace

class TestCapturedOutputWindows : public QObject {
    Q_OBJECT
    // A temporary folder of the test's own: other tests running beside it make captures too.
    QTemporaryDir m_temp;

private slots:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        const QByteArray folder = QDir::toNativeSeparators(m_temp.path()).toLocal8Bit();
        qputenv("TMP", folder);
        qputenv("TEMP", folder);
        QCOMPARE(QDir::temp().absolutePath(), QDir(m_temp.path()).absolutePath());
    }

    // What we and a started program write comes to the end, in order, and each read gives what
    // is new since the last.
    void readsWhatEveryWriterAdds() {
        CapturedOutput capture = CapturedOutput::create();
        QVERIFY2(capture.valid(), qPrintable(QString::number(capture.error())));
        WriteToCapture(capture.handle(), "one ");
        QCOMPARE(capture.read(), QByteArray("one "));
        QCOMPARE(capture.read(), QByteArray());

        StartResult writer =
            ChildProcess::start(PeerProgram(), {"say", "two "}, {.output = capture.handle()});
        QVERIFY2(writer.process, qPrintable(QString::number(writer.error)));
        QCOMPARE(writer.process->waitForEnd().number, 0);
        WriteToCapture(capture.handle(), "three");
        QCOMPARE(capture.read(), QByteArray("two three"));
    }

    // Nothing is left behind: the file goes with the last handle to it. Only this capture's
    // own file is watched: under Wine the console host that a started writer gets inherits the
    // writer's handles, so an earlier capture's file stays until that host has ended, which on
    // a new Wine prefix can be in the middle of this test.
    void theFileGoesWithTheCapture() {
        const QStringList before = CaptureFiles();
        QStringList made;
        {
            CapturedOutput capture = CapturedOutput::create();
            QVERIFY(capture.valid());
            for (const QString& name : CaptureFiles())
                if (!before.contains(name))
                    made.append(name);
            QCOMPARE(made.size(), 1);
            CapturedOutput moved = std::move(capture);
            QVERIFY(!capture.valid());
            QVERIFY(moved.valid());
            QVERIFY(QDir::temp().exists(made.constFirst()));
        }
        QVERIFY(!QDir::temp().exists(made.constFirst()));
    }
};

QTEST_GUILESS_MAIN(TestCapturedOutputWindows)
#include "test_captured_output_windows.moc"
