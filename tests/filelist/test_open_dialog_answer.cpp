/*
 * Checks that a list of chosen files becomes the text a file-open dialog returns, and that the
 * text reads back to those same files, for both path styles. With one file, the text is that path
 * unchanged. With several, the text is the folder they share, then U+0000 and the rest of each
 * path, in the order chosen. A second test sets the text exactly at the length limit and one
 * character past it. At the limit the text is built. Past it, the build must throw an AppError
 * numbered DialogBufferTooSmall.
 */
#include "filelist/open_dialog_answer.h"
#include "platform/system/app_error.h"

#include <QTest>

namespace {
// Builds a one-character string holding U+0000, the separator the returned text places between the
// folder and each name.
QString Nul() {
    return QString(QChar(0));
}
} // namespace

// Registers PathStyle with Qt's meta-type system, which QTest::addColumn<PathStyle> needs before a
// data row can carry the value.
Q_DECLARE_METATYPE(PathStyle)

// The file-open dialog's answer: the text made of the chosen files, and the files read back
// from it.
class TestOpenDialogAnswer : public QObject {
    Q_OBJECT
private slots:
    void returnedNames_data();
    void returnedNames();
    void returnedNamesCapacity_data();
    void returnedNamesCapacity();
};

// Each case: the files chosen, the dialog's text for them, and the entries the command makes
// of that text, which must be the chosen files.
void TestOpenDialogAnswer::returnedNames_data() {
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QStringList>("entries");

    const auto posix = PathStyle::Posix;
    const auto windows = PathStyle::Windows;
    // No files give empty text, and reading empty text back gives one empty entry rather than an
    // empty list.
    QTest::newRow("nothing") << posix << QStringList() << QString() << QStringList{QString()};
    // A single file is returned whole, with no NUL, and its doubled slash survives in both
    // directions.
    QTest::newRow("one file, unchanged")
        << posix << QStringList{QStringLiteral("/home/ann//clips/a.mp4")}
        << QStringLiteral("/home/ann//clips/a.mp4")
        << QStringList{QStringLiteral("/home/ann//clips/a.mp4")};
    QTest::newRow("three in one folder")
        << posix
        << QStringList{QStringLiteral("/home/ann/b.mp4"), QStringLiteral("/home/ann/a.mp4"),
                       QStringLiteral("/home/ann/c d.mp4")}
        << QStringLiteral("/home/ann") + Nul() + QStringLiteral("b.mp4") + Nul() +
               QStringLiteral("a.mp4") + Nul() + QStringLiteral("c d.mp4")
        << QStringList{QStringLiteral("/home/ann/b.mp4"), QStringLiteral("/home/ann/a.mp4"),
                       QStringLiteral("/home/ann/c d.mp4")};
    // At the root the folder is "/" itself, and reading back must not double the slash: "/" plus
    // "a.mp4" gives "/a.mp4".
    QTest::newRow("two at the root")
        << posix << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")}
        << QStringLiteral("/") + Nul() + QStringLiteral("a.mp4") + Nul() + QStringLiteral("b.mp4")
        << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")};
    // The folder part is the deepest folder all files share, "/v", and each name after it keeps
    // its own subfolder, so "x/a.mp4" joins back to "/v/x/a.mp4".
    QTest::newRow("files in two folders keep their folders")
        << posix << QStringList{QStringLiteral("/v/x/a.mp4"), QStringLiteral("/v/y/b.mp4")}
        << QStringLiteral("/v") + Nul() + QStringLiteral("x/a.mp4") + Nul() +
               QStringLiteral("y/b.mp4")
        << QStringList{QStringLiteral("/v/x/a.mp4"), QStringLiteral("/v/y/b.mp4")};
    QTest::newRow("Windows: one file")
        << windows << QStringList{QStringLiteral("C:\\Videos\\a.mp4")}
        << QStringLiteral("C:\\Videos\\a.mp4") << QStringList{QStringLiteral("C:\\Videos\\a.mp4")};
    QTest::newRow("Windows: three in C:\\Videos")
        << windows
        << QStringList{QStringLiteral("C:\\Videos\\1.mp4"), QStringLiteral("C:\\Videos\\2.mp4"),
                       QStringLiteral("C:\\Videos\\3.mp4")}
        << QStringLiteral("C:\\Videos") + Nul() + QStringLiteral("1.mp4") + Nul() +
               QStringLiteral("2.mp4") + Nul() + QStringLiteral("3.mp4")
        << QStringList{QStringLiteral("C:\\Videos\\1.mp4"), QStringLiteral("C:\\Videos\\2.mp4"),
                       QStringLiteral("C:\\Videos\\3.mp4")};
    // As at the POSIX root, the drive root "C:\" already ends in a separator, so "a.mp4" joins
    // back to "C:\a.mp4" with one backslash.
    QTest::newRow("Windows: two at a drive root")
        << windows << QStringList{QStringLiteral("C:\\a.mp4"), QStringLiteral("C:\\b.mp4")}
        << QStringLiteral("C:\\") + Nul() + QStringLiteral("a.mp4") + Nul() +
               QStringLiteral("b.mp4")
        << QStringList{QStringLiteral("C:\\a.mp4"), QStringLiteral("C:\\b.mp4")};
    // The shared folder on a network share keeps its two leading backslashes, and names join back
    // after one backslash.
    QTest::newRow("Windows: two on a network share")
        << windows
        << QStringList{QStringLiteral("\\\\srv\\share\\a.mp4"),
                       QStringLiteral("\\\\srv\\share\\b.mp4")}
        << QStringLiteral("\\\\srv\\share") + Nul() + QStringLiteral("a.mp4") + Nul() +
               QStringLiteral("b.mp4")
        << QStringList{QStringLiteral("\\\\srv\\share\\a.mp4"),
                       QStringLiteral("\\\\srv\\share\\b.mp4")};
}

void TestOpenDialogAnswer::returnedNames() {
    QFETCH(PathStyle, style);
    QFETCH(QStringList, chosen);
    QFETCH(QString, returned);
    QFETCH(QStringList, entries);
    // Checks both directions: the chosen list must give the expected text, and that text must read
    // back to the expected entries.
    const QString text = ReturnedNames(chosen, style);
    QCOMPARE(text, returned);
    QCOMPARE(ChosenFilePaths(text, style), entries);
}

void TestOpenDialogAnswer::returnedNamesCapacity_data() {
    QTest::addColumn<bool>("several");
    QTest::addColumn<int>("length");
    QTest::newRow("several, exactly 30000") << true << 30000;
    QTest::newRow("several, 30001") << true << 30001;
    QTest::newRow("one path of 30000") << false << 30000;
    QTest::newRow("one path of 30001") << false << 30001;
}

// Chosen files whose returned-name text has exactly the length the case names.
void TestOpenDialogAnswer::returnedNamesCapacity() {
    QFETCH(bool, several);
    QFETCH(int, length);
    QStringList chosen;
    if (several) {
        // "/f", then a NUL and a name of five characters for each file.
        for (int i = 0; i < 1000; ++i)
            chosen.append(QStringLiteral("/f/n%1").arg(i, 4, 10, QLatin1Char('0')));
        // Pads the last name so the total reaches length: without padding the text is 2 + 1000 × 6
        // = 6002 characters, so 30001 appends 23999 'x' characters.
        chosen.last().append(QString(length - (2 + 1000 * 6), QLatin1Char('x')));
    } else {
        // One path is returned whole, so "/" plus length − 1 characters gives exactly length.
        chosen.append(QStringLiteral("/") + QString(length - 1, QLatin1Char('x')));
    }
    // Up to the capacity the text is built and its size equals the requested length, e.g. 30000
    // for both the several-file and the one-path row.
    if (length <= ReturnedNamesCapacity) {
        QCOMPARE(ReturnedNames(chosen, PathStyle::Posix).size(), qsizetype(length));
        return;
    }
    // Past the capacity, building the text must throw an AppError whose number is
    // DialogBufferTooSmall; returning normally fails the case.
    try {
        ReturnedNames(chosen, PathStyle::Posix);
        QFAIL("A text over 30000 characters was accepted.");
    } catch (const AppError& error) {
        QCOMPARE(error.number(), ErrorNumber::DialogBufferTooSmall);
    }
}

// Runs the test without creating an application object.
QTEST_APPLESS_MAIN(TestOpenDialogAnswer)
#include "test_open_dialog_answer.moc"
