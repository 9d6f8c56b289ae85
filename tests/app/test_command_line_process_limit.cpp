// A run under a tight limit on the user's processes, which on Linux counts every thread: the job
// server's own threads must leave the encoders and sound decoders the processes they need, and
// every file must end as it does one at a time.
#include "support/command_line_run.h"
#include "support/media.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {
// An ordinary user of the tests' own: the limit does not bind root, who runs the tests.
const QString LimitedUser = QStringLiteral("reelwright-limits");
// Room for the program, its job server and one file's job (the server's thread, the sound
// decoder, the encoder and the walk of what it writes), and a few more: far fewer than eight
// files' jobs need at once.
constexpr int ProcessLimit = 12;

QString Run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        if (exitCode)
            *exitCode = -1;
        return {};
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())
        .trimmed();
}

// The user's number and group as "UID GID", made when missing; empty text when it cannot be had,
// and why in reason.
QString LimitedUserIds(QString& reason) {
    int exitCode = 0;
    const auto ids = [&exitCode] {
        const QString user =
            Run(QStringLiteral("id"), {QStringLiteral("-u"), LimitedUser}, &exitCode);
        if (exitCode != 0)
            return QString();
        return user + QLatin1Char(' ') +
               Run(QStringLiteral("id"), {QStringLiteral("-g"), LimitedUser}, &exitCode);
    };
    if (const QString found = ids(); !found.isEmpty())
        return found;
    if (::geteuid() != 0) {
        reason = QStringLiteral("the tests do not run as root, so they cannot make the user %1 "
                                "to run the program under a process limit")
                     .arg(LimitedUser);
        return {};
    }
    const QString added =
        Run(QStringLiteral("useradd"),
            {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
             QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"), LimitedUser},
            &exitCode);
    // Another test run may have made it meanwhile.
    if (const QString found = ids(); !found.isEmpty())
        return found;
    reason = QStringLiteral("useradd could not make the user %1: %2").arg(LimitedUser, added);
    return {};
}

// Makes a folder the limited user may write in.
bool MakeOpenFolder(const QString& path) {
    return QDir().mkpath(path) &&
           QFile::setPermissions(
               path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}
} // namespace

class TestCommandLineProcessLimit : public QObject {
    Q_OBJECT
private slots:
    void manyJobsUnderATightLimitEndAsOneAtATime() {
        QString reason;
        const QStringList ids = LimitedUserIds(reason).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (ids.size() != 2)
            QSKIP(qPrintable(QStringLiteral("Not run: ") + reason));
        // The limit counts all of the user's processes: another run of this test beside this one
        // would take some.
        QLockFile soleRun(QDir::temp().filePath(LimitedUser + QStringLiteral(".lock")));
        soleRun.setStaleLockTime(0);
        QVERIFY(soleRun.lock());

        QTemporaryDir root;
        QVERIFY(MakeOpenFolder(root.path()));
        const QString programFolder = root.filePath(QStringLiteral("program"));
        const QString program = CopyConverterInto(programFolder);
        QVERIFY(!program.isEmpty());
        QVERIFY(QFile::link(QStringLiteral(REEL_MENCODER_PATH),
                            programFolder + QStringLiteral("/mencoder")));
        const QString src = root.filePath(QStringLiteral("src"));
        QVERIFY(MakeOpenFolder(src));
        // Opus sound, which only the sound decoder reads: each file's job runs two programs.
        QStringList sources;
        for (int i = 1; i <= 8; ++i) {
            sources.append(src + QStringLiteral("/clip%1.mp4").arg(i));
            if (i == 1)
                QVERIFY(
                    MakeClip(sources.last(), {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                              QStringLiteral("-c:a"), QStringLiteral("libopus")}));
            else
                QVERIFY(QFile::copy(sources.first(), sources.last()));
        }

        const auto convert = [&](const QString& jobs, QStringList& lines) {
            const QString out = root.filePath(QStringLiteral("out") + jobs);
            if (!MakeOpenFolder(out))
                return -1;
            QProcess process;
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
            environment.insert(QStringLiteral("HOME"), root.path());
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(root.path());
            process.start(QStringLiteral("prlimit"),
                          QStringList{QStringLiteral("--nproc=%1").arg(ProcessLimit),
                                      QStringLiteral("setpriv"), QStringLiteral("--reuid"), ids[0],
                                      QStringLiteral("--regid"), ids[1],
                                      QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                      program, QStringLiteral("--convert"),
                                      QStringLiteral("--jobs"), jobs,
                                      QStringLiteral("--output-folder"), out} +
                              sources);
            if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
                return -1;
            // Each file's line, in the order of the names: the summary is left out.
            lines.clear();
            for (const QString& line : QString::fromUtf8(process.readAllStandardOutput())
                                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (line.startsWith(QStringLiteral("ok ")) ||
                    line.startsWith(QStringLiteral("failed ")))
                    lines.append(line);
            lines.sort();
            return process.exitCode();
        };

        QStringList oneAtATime;
        QCOMPARE(convert(QStringLiteral("1"), oneAtATime), 0);
        QStringList eightAtOnce;
        QCOMPARE(convert(QStringLiteral("8"), eightAtOnce), 0);
        QStringList expected;
        for (const QString& source : sources)
            expected.append(QStringLiteral("ok %1 -> %2/%3.avi")
                                .arg(source, root.filePath(QStringLiteral("out8")),
                                     QFileInfo(source).completeBaseName()));
        expected.sort();
        // No note: every file kept its sound.
        QCOMPARE(eightAtOnce, expected);
        QCOMPARE(oneAtATime.replaceInStrings(QStringLiteral("/out1/"), QStringLiteral("/out8/")),
                 expected);
        for (const QString& source : sources) {
            const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".avi");
            const QString alone = root.filePath(QStringLiteral("out1/") + name);
            const QString together = root.filePath(QStringLiteral("out8/") + name);
            QCOMPARE(ProbeStreams(together), (QStringList{QStringLiteral("video:h264"),
                                                          QStringLiteral("audio:pcm_s16le")}));
            QFile first(alone);
            QFile second(together);
            QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
            QVERIFY2(first.readAll() == second.readAll(), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLineProcessLimit)
#include "test_command_line_process_limit.moc"
