#include "filelist/file_list_model.h"
#include "filelist/returned_names.h"
#include "platform/app_error.h"
#include "support/find_control.h"
#include "support/list_window.h"

#include <QPushButton>
#include <QTest>

namespace {
const QString Title = QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files");
const QString TooMany = QStringLiteral("You've selected too many files to add.\r\rPlease try "
                                       "adding via the \"Add All\" button.");

QString Nul() {
    return QString(QChar(0));
}

void ClickAdd(TestWindow& window) {
    QTest::mouseClick(Find<QPushButton>(*window.form, "PushButton1"), Qt::LeftButton);
}
} // namespace

Q_DECLARE_METATYPE(PathStyle)

class TestAddFiles : public QObject {
    Q_OBJECT
private slots:
    void returnedNames_data();
    void returnedNames();
    void returnedNamesCapacity_data();
    void returnedNamesCapacity();
    void addsWhatTheDialogReturned_data();
    void addsWhatTheDialogReturned();
    void cancelAddsNothing();
    void tooManyFilesAddsNothing();
    void sameFileTwiceIsListedTwice();
    void addsDuringAConversion();
};

// Each case: the files chosen, the dialog's text for them, and the entries the command makes
// of that text, which must be the chosen files.
void TestAddFiles::returnedNames_data() {
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QStringList>("entries");

    const auto posix = PathStyle::Posix;
    const auto windows = PathStyle::Windows;
    QTest::newRow("nothing") << posix << QStringList() << QString() << QStringList{QString()};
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
    QTest::newRow("two at the root")
        << posix << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")}
        << QStringLiteral("/") + Nul() + QStringLiteral("a.mp4") + Nul() + QStringLiteral("b.mp4")
        << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")};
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
    QTest::newRow("Windows: two at a drive root")
        << windows << QStringList{QStringLiteral("C:\\a.mp4"), QStringLiteral("C:\\b.mp4")}
        << QStringLiteral("C:\\") + Nul() + QStringLiteral("a.mp4") + Nul() +
               QStringLiteral("b.mp4")
        << QStringList{QStringLiteral("C:\\a.mp4"), QStringLiteral("C:\\b.mp4")};
    QTest::newRow("Windows: two on a network share")
        << windows
        << QStringList{QStringLiteral("\\\\srv\\share\\a.mp4"),
                       QStringLiteral("\\\\srv\\share\\b.mp4")}
        << QStringLiteral("\\\\srv\\share") + Nul() + QStringLiteral("a.mp4") + Nul() +
               QStringLiteral("b.mp4")
        << QStringList{QStringLiteral("\\\\srv\\share\\a.mp4"),
                       QStringLiteral("\\\\srv\\share\\b.mp4")};
}

void TestAddFiles::returnedNames() {
    QFETCH(PathStyle, style);
    QFETCH(QStringList, chosen);
    QFETCH(QString, returned);
    QFETCH(QStringList, entries);
    const QString text = ReturnedNames(chosen, style);
    QCOMPARE(text, returned);
    QCOMPARE(ChosenFilePaths(text, style), entries);
}

void TestAddFiles::returnedNamesCapacity_data() {
    QTest::addColumn<bool>("several");
    QTest::addColumn<int>("length");
    QTest::newRow("several, exactly 30000") << true << 30000;
    QTest::newRow("several, 30001") << true << 30001;
    QTest::newRow("one path of 30000") << false << 30000;
    QTest::newRow("one path of 30001") << false << 30001;
}

// Chosen files whose returned-name text has exactly the length the case names.
void TestAddFiles::returnedNamesCapacity() {
    QFETCH(bool, several);
    QFETCH(int, length);
    QStringList chosen;
    if (several) {
        // "/f", then a NUL and a name of five characters for each file.
        for (int i = 0; i < 1000; ++i)
            chosen.append(QStringLiteral("/f/n%1").arg(i, 4, 10, QLatin1Char('0')));
        chosen.last().append(QString(length - (2 + 1000 * 6), QLatin1Char('x')));
    } else {
        chosen.append(QStringLiteral("/") + QString(length - 1, QLatin1Char('x')));
    }
    if (length <= ReturnedNamesCapacity) {
        QCOMPARE(ReturnedNames(chosen, PathStyle::Posix).size(), qsizetype(length));
        return;
    }
    try {
        ReturnedNames(chosen, PathStyle::Posix);
        QFAIL("A text over 30000 characters was accepted.");
    } catch (const AppError& error) {
        QCOMPARE(error.number(), ErrorNumber::DialogBufferTooSmall);
    }
}

void TestAddFiles::addsWhatTheDialogReturned_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("one file, not cleaned up")
        << QStringList{QStringLiteral("/media//clips/one.mp4")}
        << QStringList{QStringLiteral("/media//clips/one.mp4")};
    QTest::newRow("several, in the dialog's order")
        << QStringList{QStringLiteral("/media/clips/c.mp4"), QStringLiteral("/media/clips/a.mp4"),
                       QStringLiteral("/media/clips/B.MP4")}
        << QStringList{QStringLiteral("/media/clips/c.mp4"), QStringLiteral("/media/clips/a.mp4"),
                       QStringLiteral("/media/clips/B.MP4")};
    QTest::newRow("several at the root")
        << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")}
        << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4")};
}

void TestAddFiles::addsWhatTheDialogReturned() {
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, entries);
    TestWindow window;
    ShowListWith(window, {QStringLiteral("/already.mp4")});
    window.prompts.openFilesAnswers.enqueue(chosen);
    ClickAdd(window);
    QCOMPARE(window.prompts.shown.size(), 1);
    const ScriptedPrompts::Shown& dialog = window.prompts.shown.first();
    QCOMPARE(dialog.kind, ScriptedPrompts::Kind::OpenFiles);
    QCOMPARE(dialog.caption, Title);
    QCOMPARE(dialog.preset, QStringLiteral("MP4 Files (*.mp4)"));
    QCOMPARE(ListTexts(window), QStringList{QStringLiteral("/already.mp4")} + entries);
}

void TestAddFiles::cancelAddsNothing() {
    TestWindow window;
    ShowListWith(window, {QStringLiteral("/already.mp4")});
    ClickAdd(window);
    QCOMPARE(window.prompts.shown.size(), 1);
    QCOMPARE(window.prompts.shown.first().kind, ScriptedPrompts::Kind::OpenFiles);
    QCOMPARE(ListTexts(window), QStringList{QStringLiteral("/already.mp4")});
}

void TestAddFiles::tooManyFilesAddsNothing() {
    TestWindow window;
    ShowListWith(window, {});
    QStringList chosen;
    for (int i = 0; i < 1200; ++i)
        chosen.append(QStringLiteral("/media/clips/holiday clip number %1.mp4").arg(i));
    window.prompts.openFilesAnswers.enqueue(chosen);
    ClickAdd(window);
    QCOMPARE(window.prompts.shown.size(), 2);
    const ScriptedPrompts::Shown& message = window.prompts.shown.last();
    QCOMPARE(message.kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(message.caption, QStringLiteral("Reelwright Converter"));
    QCOMPARE(message.text, TooMany);
    QCOMPARE(message.icon, Prompts::Icon::None);
    QCOMPARE(window.form->fileList().count(), 0);
}

void TestAddFiles::sameFileTwiceIsListedTwice() {
    TestWindow window;
    ShowListWith(window, {});
    const QStringList chosen = {QStringLiteral("/media/a.mp4")};
    window.prompts.openFilesAnswers.enqueue(chosen);
    window.prompts.openFilesAnswers.enqueue(chosen);
    ClickAdd(window);
    ClickAdd(window);
    QCOMPARE(ListTexts(window), chosen + chosen);
}

void TestAddFiles::addsDuringAConversion() {
    TestWindow window;
    ShowListWith(window, {QStringLiteral("/media/first.mp4")});
    // As a running batch shows it; the list goes by the busy pointer alone.
    window.form->setMousePointer(Form1::Pointer::Busy);
    window.prompts.openFilesAnswers.enqueue(
        {QStringLiteral("/media/x.mp4"), QStringLiteral("/media/y.mp4")});
    ClickAdd(window);
    QCOMPARE(ListTexts(window),
             (QStringList{QStringLiteral("/media/first.mp4"), QStringLiteral("/media/x.mp4"),
                          QStringLiteral("/media/y.mp4")}));
}

QTEST_MAIN(TestAddFiles)
#include "test_add_files.moc"
