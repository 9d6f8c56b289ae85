/*
 * Checks ParseCommandLine and HelpText. ParseCommandLine takes the argument list with the program
 * name first and a number that serves as the default --jobs. It returns a ParsedCommand whose kind
 * is Usage, Help, Version or Convert, with text or options to match. The rows pin the exact usage
 * messages, show that --help and --version override other arguments, fix key wording in the help,
 * and show how option values and paths are normalised. initTestCase must run first: it makes the
 * temporary root the current folder, and every relative path in the other cases resolves against
 * it.
 */
#include "app/convert_options.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestConvertOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // "out" must exist for the rows that expect a destination to be accepted.
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("out")));
        // An empty a.mp4 serves both as a source path and as a name that is a file, not a folder.
        QFile file(m_root.filePath(QStringLiteral("a.mp4")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Relative names such as "out", "gone" and "a.mp4" resolve against the root from here on.
        QDir::setCurrent(m_root.path());
    }

    void usageProblems_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        // A valid destination with no path, used as a prefix so that each row differs from it in
        // one thing.
        const QStringList folder{QStringLiteral("--convert"), QStringLiteral("--output-folder"),
                                 QStringLiteral("out")};
        QTest::newRow("no path") << folder << "No PATH given.";
        QTest::newRow("no destination") << QStringList{"--convert", "a.mp4"}
                                        << "Give exactly one of --output-folder and "
                                           "--beside-source.";
        QTest::newRow("both destinations")
            << folder + QStringList{"--beside-source", "a.mp4"}
            << "Give exactly one of --output-folder and --beside-source.";
        QTest::newRow("missing folder")
            << QStringList{"--convert", "--output-folder", "gone", "a.mp4"}
            << "The output folder \"gone\" does not exist.";
        QTest::newRow("folder that is a file")
            << QStringList{"--convert", "--output-folder", "a.mp4", "a.mp4"}
            << "The output folder \"a.mp4\" is not a folder.";
        // An empty folder argument is not skipped; it is reported as a folder that does not exist,
        // shown as "".
        QTest::newRow("empty folder text")
            << QStringList{"--convert", "--output-folder", "", "a.mp4"}
            << "The output folder \"\" does not exist.";
        QTest::newRow("folder twice") << folder + QStringList{"--output-folder", "out", "a.mp4"}
                                      << "--output-folder given more than once.";
        QTest::newRow("jobs not a number")
            << folder + QStringList{"--jobs", "two", "a.mp4"}
            << "--jobs needs a whole number of at least 1, not \"two\".";
        // Zero fails the same range rule as a non-number; the message quotes the text as given.
        QTest::newRow("no jobs") << folder + QStringList{"--jobs", "0", "a.mp4"}
                                 << "--jobs needs a whole number of at least 1, not \"0\".";
        // "." leaves nothing once the leading dot goes (".MOV" becomes "MOV" in optionsAsRead), so
        // it counts as empty.
        QTest::newRow("empty extension") << folder + QStringList{"--extension", ".", "a.mp4"}
                                         << "--extension needs a non-empty EXT.";
        QTest::newRow("quiet and json") << folder + QStringList{"--quiet", "--json", "a.mp4"}
                                        << "Give at most one of --quiet and --json.";
        // The unknown option is named without its dashes.
        QTest::newRow("unknown option")
            << folder + QStringList{"--fast", "a.mp4"} << "Unknown option 'fast'.";
        const QString forWindow = QStringLiteral(
            "To convert without a window, give --convert; to open a path that begins with \"-\" "
            "in the window, put -- before it.");
        QTest::newRow("without --convert")
            << QStringList{"--output-folder", "out", "a.mp4"} << forWindow;
        // Without --convert, the unknown-option line comes first, then the window hint after a
        // newline.
        QTest::newRow("unknown option without --convert")
            << QStringList{"--fast", "a.mp4"} << "Unknown option 'fast'.\n" + forWindow;
        // The single-dash options given with their values draw no message, and only "V" is
        // reported.
        QTest::newRow("Qt's options are the window's")
            << QStringList{"-platform", "offscreen", "-reverse", "-V"}
            << "Unknown option 'V'.\n" + forWindow;
        // After "--", "--convert" is a path, so the command has no --convert and gets the window
        // hint.
        QTest::newRow("--convert after --") << QStringList{"a.mp4", "--", "--convert"} << forWindow;
        // With --convert, "--platform" is just an unknown option.
        QTest::newRow("Qt's options with --convert")
            << folder + QStringList{"--platform", "offscreen", "a.mp4"}
            << "Unknown option 'platform'.";
    }
    void usageProblems() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        const ParsedCommand command =
            ParseCommandLine(QStringList{QStringLiteral("reelwright-converter")} + arguments, 2);
        QCOMPARE(int(command.kind), int(ParsedCommand::Kind::Usage));
        QCOMPARE(command.text, problem);
    }

    void helpAndVersionWinOverEverythingElse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::newRow("--help alone") << QStringList{"--help"} << int(ParsedCommand::Kind::Help);
        // Help still wins when an earlier option is bad ("--jobs x").
        QTest::newRow("-h with a bad option")
            << QStringList{"--jobs", "x", "-h"} << int(ParsedCommand::Kind::Help);
        QTest::newRow("--version") << QStringList{"--version"} << int(ParsedCommand::Kind::Version);
        QTest::newRow("-v with --convert")
            << QStringList{"--convert", "-v"} << int(ParsedCommand::Kind::Version);
        QTest::newRow("--help after Qt's option")
            << QStringList{"-style", "fusion", "--help"} << int(ParsedCommand::Kind::Help);
    }
    void helpAndVersionWinOverEverythingElse() {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        const ParsedCommand command =
            ParseCommandLine(QStringList{QStringLiteral("reelwright-converter")} + arguments, 2);
        QCOMPARE(int(command.kind), kind);
        // Only the version has fixed text to compare; help text is checked in its own test.
        if (kind == int(ParsedCommand::Kind::Version))
            QCOMPARE(command.text, QStringLiteral("reelwright-converter 1.0\n"));
    }

    void helpNamesEveryOptionAndNothingItCannotDo() {
        const QString help = HelpText();
        QVERIFY(help.startsWith(QStringLiteral("Usage: reelwright-converter --convert")));
        // Each documented option must appear in the help by name.
        for (const char* option :
             {"--convert", "--output-folder", "--beside-source", "--extension", "--jobs",
              "--skip-existing", "--quiet", "--json", "--help", "--version"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        QVERIFY(!help.contains(QStringLiteral("--help-all")));
        // The help must include a line for reporting problems.
        QVERIFY(help.contains(QStringLiteral("Report problems at https://")));
        // What test_command_line_stops shows: the .part folder, and a second Ctrl+C leaving each
        // running file to take its final name.
        QVERIFY(help.contains(
            QStringLiteral("new folder beside its final name, NAME.avi.XXXXXX.part")));
        QVERIFY(help.contains(QStringLiteral("Ctrl+C again\nto quit at once; the running encoders "
                                             "then finish their files unreported, and each file\n"
                                             "still takes its final name once it is whole.")));
        // The help speaks of a .part folder, never of .part names.
        QVERIFY(!help.contains(QStringLiteral(".part names")));
    }

    void optionsAsRead() {
        const ParsedCommand command = ParseCommandLine(
            {QStringLiteral("reelwright-converter"), QStringLiteral("--convert"),
             QStringLiteral("--output-folder"), QStringLiteral("out/"), QStringLiteral("--json"),
             QStringLiteral("--skip-existing"), QStringLiteral("--extension"),
             QStringLiteral(".MOV"), QStringLiteral("--jobs"), QStringLiteral("3"),
             QStringLiteral("a.mp4"), QStringLiteral("--"), QStringLiteral("-x.mp4")},
            2);
        QCOMPARE(int(command.kind), int(ParsedCommand::Kind::Convert));
        const ConvertOptions& options = command.options;
        // Paths become absolute against the current folder. "-x.mp4" is read as a path because it
        // comes after "--".
        QCOMPARE(options.paths, (QStringList{m_root.filePath(QStringLiteral("a.mp4")),
                                             m_root.filePath(QStringLiteral("-x.mp4"))}));
        // "out/" is stored as an absolute path with no trailing slash.
        QCOMPARE(options.outputFolder, m_root.filePath(QStringLiteral("out")));
        // The leading dot is dropped and the case is kept, so ".MOV" is stored as "MOV".
        QCOMPARE(options.extension, QStringLiteral("MOV"));
        QCOMPARE(options.jobs, 3);
        QVERIFY(options.json && options.skipExisting && !options.quiet);

        const ParsedCommand defaults =
            ParseCommandLine({QStringLiteral("reelwright-converter"), QStringLiteral("--convert"),
                              QStringLiteral("--beside-source"), QStringLiteral("a.mp4")},
                             7);
        // With no --jobs, the second argument (7) becomes the job count.
        QCOMPARE(defaults.options.jobs, 7);
        QCOMPARE(defaults.options.extension, QStringLiteral("mp4"));
        // --beside-source leaves outputFolder empty and the extension at its default, "mp4".
        QVERIFY(defaults.options.outputFolder.isEmpty());
        QVERIFY(!defaults.options.json && !defaults.options.skipExisting);
    }

private:
    // Holds the root that initTestCase makes current; it lives as long as the test object, so the
    // files stay in place for every case.
    QTemporaryDir m_root;
};

QTEST_GUILESS_MAIN(TestConvertOptions)
#include "test_convert_options.moc"
