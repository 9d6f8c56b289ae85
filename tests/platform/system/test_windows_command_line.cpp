/*
 * Checks that WindowsCommandLine joins a program and its arguments into one line that the
 * Microsoft C runtime splits back into the same arguments. The argument rows put one argument
 * after a fixed program, and the programAndArguments rows check whole lines. In the expected lines
 * the program is always quoted. An argument is quoted only when it is empty or holds whitespace or
 * a quote. Backslashes change only where a quote follows them.
 */
#include "platform/system/windows_command_line.h"

#include <QTest>

// Each argument's text on the command line, as the Microsoft C runtime reads it back.
class TestWindowsCommandLine : public QObject {
    Q_OBJECT
private slots:
    void argument_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "clip.mp4"
                               << "clip.mp4";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("space") << "my clip.mp4"
                               << "\"my clip.mp4\"";
        QTest::newRow("tab") << "a\tb"
                             << "\"a\tb\"";
        QTest::newRow("newline") << "a\nb"
                                 << "\"a\nb\"";
        QTest::newRow("only a space") << " "
                                      << "\" \"";
        QTest::newRow("path, no space") << "C:\\Videos\\clip.mp4"
                                        << "C:\\Videos\\clip.mp4";
        QTest::newRow("trailing backslash, no space") << "D:\\Out\\"
                                                      << "D:\\Out\\";
        QTest::newRow("trailing backslash, space") << "D:\\My Out\\"
                                                   << "\"D:\\My Out\\\\\"";
        // Each of the trailing backslashes is doubled, so two become four before the closing
        // quote.
        QTest::newRow("two trailing backslashes, space") << "D:\\My Out\\\\"
                                                         << "\"D:\\My Out\\\\\\\\\"";
        // Only the backslash run before the closing quote is doubled; the leading pair of the
        // share name stays as written because no quote follows it.
        QTest::newRow("network share, space") << "\\\\srv\\my share\\"
                                              << "\"\\\\srv\\my share\\\\\"";
        QTest::newRow("quote") << "a\"b"
                               << "\"a\\\"b\"";
        QTest::newRow("quoted words") << "say \"hi\""
                                      << "\"say \\\"hi\\\"\"";
        QTest::newRow("only a quote") << "\""
                                      << "\"\\\"\"";
        // A run of n backslashes before a quote becomes 2n+1: with n = 1 the text a\"b is written
        // as a, three backslashes, then the escaped quote.
        QTest::newRow("backslash before quote") << "a\\\"b"
                                                << "\"a\\\\\\\"b\"";
        // Here n = 2, so five backslashes come before the escaped quote.
        QTest::newRow("two backslashes before quote") << "a\\\\\"b"
                                                      << "\"a\\\\\\\\\\\"b\"";
        // Backslashes that no quote follows stay single, even inside quotes.
        QTest::newRow("backslash between words") << "a\\ b"
                                                 << "\"a\\ b\"";
        // Characters outside the ANSI code page pass through unchanged; only the space calls for
        // quotes.
        QTest::newRow("outside the ANSI code page")
            << QStringLiteral(u"clip \u20ac\u2013\u4e2d.mp4")
            << QStringLiteral(u"\"clip \u20ac\u2013\u4e2d.mp4\"");
        // A leading dash gets no quoting or escaping.
        QTest::newRow("encoder option") << "-oac"
                                        << "-oac";
    }
    void argument() {
        QFETCH(QString, argument);
        QFETCH(QString, written);
        // The expected line quotes the program even when it has no space, and puts one space
        // before each argument.
        QCOMPARE(WindowsCommandLine(QStringLiteral("p.exe"), {argument}),
                 QStringLiteral("\"p.exe\" ") + written);
    }

    void programAndArguments_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("no arguments")
            << "C:\\Tools\\mencoder.exe" << QStringList() << "\"C:\\Tools\\mencoder.exe\"";
        QTest::newRow("program folder with spaces")
            << "C:\\Program Files\\Tools\\mencoder.exe"
            << QStringList{"D:\\In\\clip one.mp4", "-o", "D:\\Out\\\\clip one.avi"}
            << "\"C:\\Program Files\\Tools\\mencoder.exe\" \"D:\\In\\clip one.mp4\" -o "
               "\"D:\\Out\\\\clip one.avi\"";
        // An empty argument is written as "" so that the arguments after it keep their positions.
        QTest::newRow("empty arguments keep their places")
            << "a.exe" << QStringList{"", "x", ""} << "\"a.exe\" \"\" x \"\"";
    }
    void programAndArguments() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(WindowsCommandLine(program, arguments), line);
    }
};

QTEST_APPLESS_MAIN(TestWindowsCommandLine)
#include "test_windows_command_line.moc"
