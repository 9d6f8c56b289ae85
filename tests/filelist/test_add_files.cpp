/*
 * Checks the add button PushButton1. Each click shows one open-files prompt through the window's
 * scripted prompts. The click consumes the next answer queued in prompts.openFilesAnswers and
 * appends those paths after the existing entries. prompts.shown records every prompt in order, so
 * each test checks both what was asked and what reached the list. A test that queues no answer
 * stands for a cancelled dialog.
 */
#include "filelist/file_list_model.h"
#include "support/find_control.h"
#include "support/list_window.h"

#include <QPushButton>
#include <QTest>

namespace {
// Caption the open-files prompt must carry, compared exactly.
const QString Title = QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files");
// Refusal message for an over-large selection. The carriage returns are part of the compared text,
// so its line breaks must match character for character.
const QString TooMany = QStringLiteral("You've selected too many files to add.\r\rPlease try "
                                       "adding via the \"Add All\" button.");

// Finds the button by its object name on the form. Each click consumes one queued open-files
// answer.
void ClickAdd(TestWindow& window) {
    QTest::mouseClick(Find<QPushButton>(*window.form, "PushButton1"), Qt::LeftButton);
}
} // namespace

class TestAddFiles : public QObject {
    Q_OBJECT
private slots:
    void addsWhatTheDialogReturned_data();
    void addsWhatTheDialogReturned();
    void cancelAddsNothing();
    void tooManyFilesAddsNothing();
    void sameFileTwiceIsListedTwice();
    void addsDuringAConversion();
};

// Each row pairs the paths the dialog returns with the entries expected after the existing one.
// The first row shows that a doubled separator is kept as given. The second shows that dialog
// order and letter case are kept rather than sorted.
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
    // The list starts with one entry, so the test proves new paths are appended after it rather
    // than replacing it.
    ShowListWith(window, {QStringLiteral("/already.mp4")});
    window.prompts.openFilesAnswers.enqueue(chosen);
    ClickAdd(window);
    // Exactly one prompt: a successful add shows no message after the dialog.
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
    // No answer is queued, so the dialog returns nothing, as a cancel does, and the existing entry
    // stays alone.
    ClickAdd(window);
    QCOMPARE(window.prompts.shown.size(), 1);
    QCOMPARE(window.prompts.shown.first().kind, ScriptedPrompts::Kind::OpenFiles);
    QCOMPARE(ListTexts(window), QStringList{QStringLiteral("/already.mp4")});
}

void TestAddFiles::tooManyFilesAddsNothing() {
    TestWindow window;
    ShowListWith(window, {});
    QStringList chosen;
    // Far more paths than the add button takes at once, so it refuses the whole selection.
    for (int i = 0; i < 1200; ++i)
        chosen.append(QStringLiteral("/media/clips/holiday clip number %1.mp4").arg(i));
    window.prompts.openFilesAnswers.enqueue(chosen);
    ClickAdd(window);
    // Two prompts: the open-files dialog first, then the refusal message, checked as the last one
    // shown.
    QCOMPARE(window.prompts.shown.size(), 2);
    const ScriptedPrompts::Shown& message = window.prompts.shown.last();
    QCOMPARE(message.kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(message.caption, QStringLiteral("Reelwright Converter"));
    QCOMPARE(message.text, TooMany);
    QCOMPARE(message.icon, Prompts::Icon::None);
    // Nothing from the refused selection is added, not even its first part.
    QCOMPARE(window.form->fileList().count(), 0);
}

// The add button does no duplicate check, so a path picked twice appears twice.
void TestAddFiles::sameFileTwiceIsListedTwice() {
    TestWindow window;
    ShowListWith(window, {});
    const QStringList chosen = {QStringLiteral("/media/a.mp4")};
    window.prompts.openFilesAnswers.enqueue(chosen);
    // One answer queued per click; they are consumed in order.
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
    // A busy pointer does not block adding: both paths still go after the existing entry.
    ClickAdd(window);
    QCOMPARE(ListTexts(window),
             (QStringList{QStringLiteral("/media/first.mp4"), QStringLiteral("/media/x.mp4"),
                          QStringLiteral("/media/y.mp4")}));
}

QTEST_MAIN(TestAddFiles)
#include "test_add_files.moc"
