// The Windows program from end to end under Wine, as a user runs it from cmd.exe: its own
// process start, argument quoting, file identity, job server and replacing rename convert real
// files with the real encoder (reached through the tests' mencoder.exe).
#include "convert/avi_file.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {
// A program folder as a user lays it out, with the tests' encoder.
const QString ProgramFolder = QDir(QStringLiteral(REEL_TEST_PROGRAM_DIR)).absolutePath();
// The program as built, with no encoder beside it.
const QString BareProgramFolder = QDir(QStringLiteral(REEL_PROGRAM_DIR)).absolutePath();

struct Run {
    int exitCode = -1;
    QList<QJsonObject> lines;
    QString errors;
};

Run RunProgram(const QString& folder, const QStringList& arguments, const QString& current) {
    QProcess process;
    process.setWorkingDirectory(current);
    process.start(folder + QStringLiteral("/reelwright-converter.exe"), arguments);
    Run run;
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            run.lines.append(QJsonDocument::fromJson(line).object());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}
} // namespace

class TestProgramWindows : public QObject {
    Q_OBJECT
private slots:
    // Names with spaces, a quote, runs of spaces and characters outside the ANSI code page, in a
    // folder given with a trailing backslash, two encoders at once: each converts whole under
    // its own name, nothing else is left in the output folder, and the report is UTF-8.
    void convertsNamesOfEveryKind() {
        QTemporaryDir root;
        const QString sources =
            QDir::toNativeSeparators(root.filePath(QStringLiteral("with space")));
        const QString out = QDir::toNativeSeparators(root.filePath(QStringLiteral("out")));
        QVERIFY(QDir().mkpath(sources) && QDir().mkpath(out));
        const QStringList names = {QStringLiteral("plain"), QStringLiteral("it's"),
                                   QStringLiteral("two  spaces"),
                                   QStringLiteral(u"caf\u00e9 \u0436 \u4e2d")};
        for (const QString& name : names)
            QVERIFY(QFile::copy(QStringLiteral(REEL_TEST_CLIP),
                                sources + QLatin1Char('\\') + name + QStringLiteral(".mp4")));

        const Run run = RunProgram(ProgramFolder,
                                   {QStringLiteral("--convert"), QStringLiteral("--json"),
                                    QStringLiteral("--jobs"), QStringLiteral("2"),
                                    QStringLiteral("--output-folder"), out + QLatin1Char('\\'),
                                    QStringLiteral("--"), sources},
                                   root.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.size(), names.size() + 1);
        QCOMPARE(run.lines.last().value(QStringLiteral("converted")).toInt(), names.size());
        QStringList outputs;
        for (const QString& name : names) {
            const QString output = out + QLatin1Char('\\') + name + QStringLiteral(".avi");
            outputs.append(name + QStringLiteral(".avi"));
            QVERIFY2(CheckFileBytes(output, IsWholeAvi), qPrintable(output));
            const auto line =
                std::find_if(run.lines.begin(), run.lines.end(), [&](const QJsonObject& line) {
                    return line.value(QStringLiteral("output")).toString() == output;
                });
            QVERIFY2(line != run.lines.end(), qPrintable(output));
            QCOMPARE(line->value(QStringLiteral("status")).toString(), QStringLiteral("converted"));
            QCOMPARE(line->value(QStringLiteral("source")).toString(),
                     sources + QLatin1Char('\\') + name + QStringLiteral(".mp4"));
        }
        outputs.sort();
        QStringList found = QDir(out).entryList(QDir::Files);
        found.sort();
        QCOMPARE(found, outputs);
    }

    // Without mencoder.exe beside it the program says where it looked, and converts nothing.
    void missingEncoderIsTold() {
        QTemporaryDir root;
        QVERIFY(
            QFile::copy(QStringLiteral(REEL_TEST_CLIP), root.filePath(QStringLiteral("clip.mp4"))));
        const Run run = RunProgram(BareProgramFolder,
                                   {QStringLiteral("--convert"), QStringLiteral("--beside-source"),
                                    QStringLiteral("clip.mp4")},
                                   root.path());
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.errors.contains(QDir::toNativeSeparators(BareProgramFolder) +
                                     QStringLiteral("\\mencoder.exe")),
                 qPrintable(run.errors));
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("clip.mp4")});
    }
};

QTEST_GUILESS_MAIN(TestProgramWindows)
#include "test_program_windows.moc"
