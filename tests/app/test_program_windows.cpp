// The Windows program from end to end under Wine, as a user runs it from cmd.exe: its own
// process start, argument quoting, file identity, job server and replacing rename convert real
// files with the real encoder, the program folder's own mencoder.exe.
#include "convert/media/avi_file.h"
#include "support/windows_clips.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// The program folder as built, with its encoder.
const QString ProgramFolder = QDir(QStringLiteral(REEL_PROGRAM_DIR)).absolutePath();
// The same program with no encoder beside it.
const QString BareProgramFolder = QDir(QStringLiteral(REEL_BARE_PROGRAM_DIR)).absolutePath();

// The window program itself, and the console launcher that cmd.exe runs in its place.
const QString WindowProgram = QStringLiteral("reelwright-converter.exe");
const QString ConsoleLauncher = QStringLiteral("reelwright-converter.com");

struct Run {
    int exitCode = -1;
    QList<QByteArray> lines;
    QString errors;

    QList<QJsonObject> json() const {
        QList<QJsonObject> objects;
        for (const QByteArray& line : lines)
            objects.append(QJsonDocument::fromJson(line).object());
        return objects;
    }
};

Run RunProgram(const QString& program, const QStringList& arguments, const QString& current) {
    QProcess process;
    process.setWorkingDirectory(current);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(240000))
        return run;
    // A crash keeps its status as the exit code, so that a failure shows which one it was.
    run.exitCode = process.exitCode();
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            run.lines.append(line.trimmed());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
} // namespace

class TestProgramWindows : public QObject {
    Q_OBJECT
private slots:
    // Names with spaces, a quote, runs of spaces, dots before the extension's and characters
    // outside the ANSI code page, into a folder whose name has such a character too, given with a
    // trailing backslash, two encoders at once: each converts whole under its own name, nothing
    // else is left in the output folder, and the report is UTF-8.
    void convertsNamesOfEveryKind() {
        QTemporaryDir root;
        const QString sources =
            QDir::toNativeSeparators(root.filePath(QStringLiteral("with space")));
        // The encoder reads its command line in the ANSI code page, which lacks that letter.
        const QString out = QDir::toNativeSeparators(root.filePath(QStringLiteral(u"out \u0436")));
        QVERIFY(QDir().mkpath(sources) && QDir().mkpath(out));
        const QStringList names = {QStringLiteral("plain"), QStringLiteral("it's"),
                                   QStringLiteral("two  spaces"), QStringLiteral("dots.."),
                                   QStringLiteral(u"caf\u00e9 \u0436 \u4e2d")};
        QVERIFY(!PutClips(sources, names).isEmpty());

        const Run run = RunProgram(ProgramFolder + QLatin1Char('/') + WindowProgram,
                                   {QStringLiteral("--convert"), QStringLiteral("--json"),
                                    QStringLiteral("--jobs"), QStringLiteral("2"),
                                    QStringLiteral("--output-folder"), out + QLatin1Char('\\'),
                                    QStringLiteral("--"), sources},
                                   root.path());
        QCOMPARE(run.exitCode, 0);
        const QList<QJsonObject> lines = run.json();
        QCOMPARE(lines.size(), names.size() + 1);
        QCOMPARE(lines.last().value(QStringLiteral("converted")).toInt(), names.size());
        QStringList outputs;
        for (const QString& name : names) {
            const QString output = out + QLatin1Char('\\') + name + QStringLiteral(".avi");
            outputs.append(name + QStringLiteral(".avi"));
            QVERIFY2(CheckFileBytes(output, IsWholeAvi), qPrintable(output));
            const auto line =
                std::find_if(lines.begin(), lines.end(), [&](const QJsonObject& candidate) {
                    return candidate.value(QStringLiteral("output")).toString() == output;
                });
            QVERIFY2(line != lines.end(), qPrintable(output));
            QCOMPARE(line->value(QStringLiteral("status")).toString(), QStringLiteral("converted"));
            QCOMPARE(line->value(QStringLiteral("source")).toString(),
                     sources + QLatin1Char('\\') + name + QStringLiteral(".mp4"));
        }
        outputs.sort();
        QStringList found = QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        found.sort();
        QCOMPARE(found, outputs);
    }

    // Run as cmd.exe runs "reelwright-converter", through the console launcher: the arguments
    // arrive as typed, the report's lines come on the launcher's output in UTF-8, names outside
    // the ANSI code page included, and the program's exit code is the launcher's.
    void consoleLauncherRunsTheProgram() {
        QTemporaryDir root;
        const QString sources = QDir::toNativeSeparators(root.path());
        const QString name = QStringLiteral(u"it's \u00fc \u0436 \u4e2d");
        QVERIFY(!PutClips(sources, {name}).isEmpty());
        const Run run = RunProgram(ProgramFolder + QLatin1Char('/') + ConsoleLauncher,
                                   {QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                                    QStringLiteral("--"), name + QStringLiteral(".mp4")},
                                   root.path());
        QCOMPARE(run.exitCode, 0);
        const QString source = sources + QLatin1Char('\\') + name;
        QCOMPARE(run.lines.size(), 2);
        // Beside its source, the output is named as the window names it: the source's folder
        // (which ends in a backslash), a backslash and the name.
        const QString output = sources + QStringLiteral("\\\\") + name + QStringLiteral(".avi");
        QCOMPARE(QString::fromUtf8(run.lines[0]),
                 QStringLiteral("ok ") + source + QStringLiteral(".mp4 -> ") + output);
        QCOMPARE(run.lines[1], QByteArray("1 converted, 0 failed"));
        QVERIFY(CheckFileBytes(output, IsWholeAvi));
    }

    // Without mencoder.exe beside it the program says where it looked, and converts nothing;
    // through the launcher too, with the same exit code.
    void missingEncoderIsTold_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("the window program") << WindowProgram;
        QTest::newRow("the console launcher") << ConsoleLauncher;
    }
    void missingEncoderIsTold() {
        QFETCH(QString, program);
        QTemporaryDir root;
        QVERIFY(
            !PutClips(QDir::toNativeSeparators(root.path()), {QStringLiteral("clip")}).isEmpty());
        const Run run = RunProgram(BareProgramFolder + QLatin1Char('/') + program,
                                   {QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                                    QStringLiteral("clip.mp4")},
                                   root.path());
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.errors.contains(QDir::toNativeSeparators(BareProgramFolder) +
                                     QStringLiteral("\\mencoder.exe")),
                 qPrintable(run.errors));
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("clip.mp4")});
    }

    // An output folder and a source given from the root of the current drive ("\users\...")
    // are taken on that drive, not as the network name the output path rule would make of them.
    void pathsFromTheDriveRootAreOnTheCurrentDrive() {
        QTemporaryDir root;
        const QString folder = QDir::toNativeSeparators(root.path());
        const QString out = folder + QStringLiteral("\\out");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(!PutClips(folder, {QStringLiteral("clip")}).isEmpty());
        QCOMPARE(folder.mid(1, 2), QStringLiteral(":\\"));
        const Run run = RunProgram(ProgramFolder + QLatin1Char('/') + WindowProgram,
                                   {QStringLiteral("--convert"), QStringLiteral("--json"),
                                    QStringLiteral("--output-folder"), out.mid(2),
                                    folder.mid(2) + QStringLiteral("\\clip.mp4")},
                                   root.path());
        QVERIFY2(run.exitCode == 0, qPrintable(QString::fromUtf8(run.lines.join('\n'))));
        const QList<QJsonObject> lines = run.json();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].value(QStringLiteral("source")).toString(),
                 folder + QStringLiteral("\\clip.mp4"));
        QCOMPARE(lines[0].value(QStringLiteral("output")).toString(),
                 out + QStringLiteral("\\clip.avi"));
        QVERIFY(CheckFileBytes(out + QStringLiteral("\\clip.avi"), IsWholeAvi));
    }

    // What goes to the standard error is UTF-8 as the report is, so that a name outside the ANSI
    // code page is told whole: here a missing output folder, a usage error told before any file.
    void errorsKeepEveryCharacter_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("the window program") << WindowProgram;
        QTest::newRow("the console launcher") << ConsoleLauncher;
    }
    void errorsKeepEveryCharacter() {
        QFETCH(QString, program);
        QTemporaryDir root;
        const QString missing = QDir::toNativeSeparators(
            root.filePath(QStringLiteral(u"\u0436\u4e2d \u20ac \U0001F600")));
        const Run run = RunProgram(BareProgramFolder + QLatin1Char('/') + program,
                                   {QStringLiteral("--convert"), QStringLiteral("--output-folder"),
                                    missing, QStringLiteral("clip.mp4")},
                                   root.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(
            run.errors.contains(QLatin1Char('"') + missing + QStringLiteral("\" does not exist.")),
            qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(TestProgramWindows)
#include "test_program_windows.moc"
