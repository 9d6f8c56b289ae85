#include "support/media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QStringList AviStreams = {QStringLiteral("video:h264"), QStringLiteral("audio:pcm_s16le")};

const QString Program = QStringLiteral(REEL_PROGRAM_DIR "/reelwright-converter");

struct Run {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// The program as a script or a shell would start it: no display, no Qt settings, and a home
// and configuration folder of its own that must stay empty.
class CommandLine {
public:
    CommandLine() {
        QDir(root.path()).mkpath(QStringLiteral("config"));
        QDir(root.path()).mkpath(QStringLiteral("work"));
    }

    QString config() const { return root.filePath(QStringLiteral("config")); }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString folder(const QString& name) const {
        const QString path = root.filePath(QStringLiteral("work/") + name);
        QDir().mkpath(path);
        return path;
    }

    Run run(const QStringList& arguments, const QString& program = Program) const {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        environment.insert(QStringLiteral("HOME"), root.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work());
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.lines = QString::fromUtf8(process.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QTemporaryDir root;
};

QStringList Sorted(QStringList lines) {
    lines.sort();
    return lines;
}
} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void convertsFilesAndFolders_data() {
        QTest::addColumn<bool>("besideSource");
        QTest::newRow("into a folder") << false;
        QTest::newRow("beside the sources") << true;
    }
    void convertsFilesAndFolders() {
        QFETCH(bool, besideSource);
        CommandLine command;
        const QString loose = command.folder(QStringLiteral("loose"));
        const QString tree = command.folder(QStringLiteral("tree"));
        const QString out = command.folder(QStringLiteral("out"));
        QVERIFY(MakeMp4(loose + QStringLiteral("/single.mp4")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/top.mp4")));
        QVERIFY(
            MakeMp4(command.folder(QStringLiteral("tree/deeper")) + QStringLiteral("/LOUD.MP4")));
        // Not taken from a folder: another extension, and a name the folder scan leaves out.
        QVERIFY(MakeMp4(tree + QStringLiteral("/other.mov")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/~draft.mp4")));

        QStringList arguments{QStringLiteral("--convert")};
        arguments += besideSource ? QStringList{QStringLiteral("--beside-source")}
                                  : QStringList{QStringLiteral("--output-folder"), out};
        // Relative to the current folder, and a folder given twice.
        arguments += {QStringLiteral("loose/single.mp4"), tree, QStringLiteral("tree")};
        const Run run = command.run(arguments);

        QCOMPARE(run.exitCode, 0);
        // Named as the window names them: beside a source, the folder part keeps its own
        // separator before the two that are added and collapsed once.
        const QString single = besideSource ? loose + QStringLiteral("//single.avi")
                                            : out + QStringLiteral("/single.avi");
        const QString top =
            besideSource ? tree + QStringLiteral("//top.avi") : out + QStringLiteral("/top.avi");
        const QString loud = besideSource ? tree + QStringLiteral("/deeper//LOUD.avi")
                                          : out + QStringLiteral("/LOUD.avi");
        // Files end in any order when several run at once.
        QCOMPARE(Sorted(run.lines),
                 Sorted({QStringLiteral("ok %1/single.mp4 -> %2").arg(loose, single),
                         QStringLiteral("ok %1/top.mp4 -> %2").arg(tree, top),
                         QStringLiteral("ok %1/deeper/LOUD.MP4 -> %2").arg(tree, loud),
                         QStringLiteral("repeated %1/top.mp4: listed more than once, converted "
                                        "once")
                             .arg(tree),
                         QStringLiteral("repeated %1/deeper/LOUD.MP4: listed more than once, "
                                        "converted once")
                             .arg(tree),
                         QStringLiteral("3 converted, 0 failed")}));
        for (const QString& output : {single, top, loud})
            QCOMPARE(ProbeStreams(output), AviStreams);
        QVERIFY(!QFile::exists(tree + QStringLiteral("/other.avi")));
        QVERIFY(!QFile::exists(out + QStringLiteral("/~draft.avi")));
        QVERIFY(
            QDir(command.config())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
