/*
 * Checks the two helpers that handle the NUL-separated text of the system's file-open dialog:
 * OpenFilesFilter turns a Qt-style filter into a label and pattern pair, and OpenFilesAnswerPaths
 * turns the buffer the dialog returns into full paths. Rows write each NUL as "|", and WithNuls
 * turns them back before comparing.
 */
#include "platform/desktop/open_files_answer.h"

#include <QTest>

namespace {
// Text with "|" where the dialog's text holds a NUL.
QString WithNuls(QString text) {
    // Each "|" becomes one NUL, so "||" is the double NUL that ends the list.
    return text.replace(QLatin1Char('|'), QChar(0));
}
} // namespace

// What the system's file-open dialog is given as its filter and what its answer stands for.
class TestOpenFilesAnswer : public QObject {
    Q_OBJECT
private slots:
    // The bracketed patterns follow the label as a list joined by ";", with a run of spaces
    // counting as one separator. With no brackets, or empty ones, the pattern is *.*.
    void filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("given");
        QTest::newRow("one pattern") << "MP4 Files (*.mp4)"
                                     << "MP4 Files (*.mp4)|*.mp4||";
        QTest::newRow("several patterns") << "Videos (*.mp4  *.m4v)"
                                          << "Videos (*.mp4  *.m4v)|*.mp4;*.m4v||";
        QTest::newRow("no patterns") << "Everything"
                                     << "Everything|*.*||";
        QTest::newRow("empty brackets") << "Nothing ()"
                                        << "Nothing ()|*.*||";
    }
    void filter() {
        QFETCH(QString, filter);
        QFETCH(QString, given);
        QCOMPARE(OpenFilesFilter(filter), WithNuls(given));
    }

    // A single entry is a whole path and "||" alone gives no paths. With several entries, the
    // first is the folder and each later name is joined to it, adding a backslash only when the
    // folder does not already end in one, as "D:\" does.
    void answerPaths_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("cancelled") << "||" << QStringList();
        QTest::newRow("one file") << "C:\\Videos\\clip.mp4||"
                                  << QStringList{"C:\\Videos\\clip.mp4"};
        QTest::newRow("several, in the dialog's order")
            << "C:\\Videos|b.mp4|a.mp4|c d.mp4||"
            << QStringList{"C:\\Videos\\b.mp4", "C:\\Videos\\a.mp4", "C:\\Videos\\c d.mp4"};
        QTest::newRow("several at a drive root")
            << "D:\\|a.mp4|b.mp4||" << QStringList{"D:\\a.mp4", "D:\\b.mp4"};
        QTest::newRow("several on a share")
            << "\\\\srv\\share|a.mp4|b.mp4||"
            << QStringList{"\\\\srv\\share\\a.mp4", "\\\\srv\\share\\b.mp4"};
        // Characters outside the basic plane, held as surrogate pairs, come through intact.
        QTest::newRow("outside the ANSI code page")
            << QStringLiteral(u"C:\\\u0436|\u4e2d.mp4|\U0001F600.mp4||")
            << QStringList{QStringLiteral(u"C:\\\u0436\\\u4e2d.mp4"),
                           QStringLiteral(u"C:\\\u0436\\\U0001F600.mp4")};
        // The dialog's whole buffer comes back: what follows the two NULs is not read.
        QTest::newRow("old text after the end")
            << "C:\\a.mp4||C:\\old|x.mp4" << QStringList{"C:\\a.mp4"};
    }
    void answerPaths() {
        QFETCH(QString, answer);
        QFETCH(QStringList, paths);
        QCOMPARE(OpenFilesAnswerPaths(WithNuls(answer)), paths);
    }
};

QTEST_APPLESS_MAIN(TestOpenFilesAnswer)
#include "test_open_files_answer.moc"
