/*
 * Checks, without creating an application object, how the program's arguments are sorted.
 * IsCommandLineOnly reads raw argc/argv and decides whether the command line answers or the window
 * opens. WithoutQtWindowOptions drops Qt's own window options from a list. Each data row feeds the
 * first check once, with a program name put in front as argv[0].
 */
#include "app/command_line.h"
#include "app/qt_window_options.h"

#include <QtTest>
#include <vector>

// Which arguments open the window and which the command line answers, without a display.
class TestWindowArguments : public QObject {
    Q_OBJECT
private slots:
    void windowOrCommandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("commandLine");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("paths") << QStringList{"a.mp4", "Videos"} << false;
        QTest::newRow("--convert") << QStringList{"--convert", "--beside-source", "a.mp4"} << true;
        // Each of these makes the command line answer even after a path, so a path before it does
        // not force the window.
        for (const char* option : {"--help", "-h", "--version", "-v"})
            QTest::newRow(option) << QStringList{"a.mp4", option} << true;
        // After "--" nothing counts as an option, so "--convert" and "-intro.mp4" there are plain
        // names and the window opens.
        QTest::newRow("--convert after --") << QStringList{"--", "--convert"} << false;
        QTest::newRow("dashed path after --") << QStringList{"--", "-intro.mp4"} << false;
        QTest::newRow("command-line option") << QStringList{"--jobs", "2", "a.mp4"} << true;
        QTest::newRow("unknown option") << QStringList{"a.mp4", "--bogus"} << true;
        QTest::newRow("unknown short option") << QStringList{"-V"} << true;
        QTest::newRow("value for --version") << QStringList{"--version=1"} << true;
        QTest::newRow("a lone dash") << QStringList{"-"} << true;
        // Qt's own options, with one or two dashes and with "=" or a separate value, are left to
        // the window.
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "a.mp4"} << false;
        QTest::newRow("--platform") << QStringList{"--platform", "offscreen"} << false;
        QTest::newRow("-style=") << QStringList{"-style=fusion", "-reverse"} << false;
        // "-x" is read as the value of -qwindowtitle, not as an option of its own.
        QTest::newRow("a title that looks like an option")
            << QStringList{"-qwindowtitle", "-x", "a.mp4"} << false;
        // Qt's options in front do not hide an unknown option after them.
        QTest::newRow("unknown option after Qt's") << QStringList{"-reverse", "--bogus"} << true;
    }
    void windowOrCommandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, commandLine);
        // bytes holds the UTF-8 copies, so the pointers put into argv stay valid for the call.
        std::vector<QByteArray> bytes{"reelwright-converter"};
        for (const QString& argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        QCOMPARE(IsCommandLineOnly(static_cast<int>(argv.size()), argv.data()), commandLine);
    }

    // "-platform offscreen" goes as a pair, and "-style=fusion" and "--reverse" go alone. "--jobs
    // 2" and the path stay, and everything after "--" is left as it stands, a second "-platform"
    // included.
    void qtOptionsAreLeftOut() {
        QCOMPARE(WithoutQtWindowOptions({"reelwright-converter", "-platform", "offscreen", "--jobs",
                                         "2", "-style=fusion", "--reverse", "a.mp4", "--",
                                         "-platform", "b.mp4"}),
                 (QStringList{"reelwright-converter", "--jobs", "2", "a.mp4", "--", "-platform",
                              "b.mp4"}));
    }
};

QTEST_APPLESS_MAIN(TestWindowArguments)
#include "test_window_arguments.moc"
