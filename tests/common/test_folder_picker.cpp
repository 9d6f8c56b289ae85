/*
 * Checks how a picked folder path is tidied in the POSIX and Windows styles. A trailing separator
 * is dropped, but a root keeps one, and a cancelled, empty answer stays empty. For the native
 * style the same rows also go through BrowseForFolder with a scripted dialog answer. That checks
 * that it shows the prompt text and preset folder and returns the tidied path.
 */
#include "common/folder_picker.h"
#include "support/scripted_prompts.h"

#include <QTest>

// The folder picker's answer, straight and through the folder dialog.
class TestFolderPicker : public QObject {
    Q_OBJECT
private slots:
    void pickedFolderPath_data();
    void pickedFolderPath();
};

void TestFolderPicker::pickedFolderPath_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("answer");
    const int posix = int(PathStyle::Posix);
    const int windows = int(PathStyle::Windows);
    // A null chosen string stands for a cancelled dialog.
    QTest::newRow("cancel") << posix << QString() << QString();
    QTest::newRow("folder") << posix << "/media/clips"
                            << "/media/clips";
    QTest::newRow("trailing separator") << posix << "/media/clips/"
                                        << "/media/clips";
    QTest::newRow("root") << posix << "/"
                          << "/";
    // A path made only of separators comes back as the single root.
    QTest::newRow("doubled root") << posix << "//"
                                  << "/";
    QTest::newRow("windows, cancel") << windows << QString() << QString();
    QTest::newRow("windows, folder") << windows << "D:\\Media"
                                     << "D:\\Media";
    QTest::newRow("windows, trailing separator") << windows << "D:\\Media\\"
                                                 << "D:\\Media";
    // "D:" alone would be the current folder of drive D, not its root.
    QTest::newRow("windows, drive root") << windows << "D:\\"
                                         << "D:\\";
    // A run of trailing separators is cut back, but a drive letter keeps one.
    QTest::newRow("windows, drive root with a doubled separator") << windows << "D:\\\\"
                                                                  << "D:\\";
    // A share keeps its leading double backslash; only the trailing one goes.
    QTest::newRow("windows, network share") << windows << "\\\\server\\share\\"
                                            << "\\\\server\\share";
    // Only a drive at the start is a root; "C:" deeper in the path is an ordinary name and loses
    // its separator.
    QTest::newRow("windows, folder named like a drive") << windows << "D:\\Media\\C:\\"
                                                        << "D:\\Media\\C:";
}

void TestFolderPicker::pickedFolderPath() {
    QFETCH(int, style);
    QFETCH(QString, chosen);
    QFETCH(QString, answer);
    QCOMPARE(PickedFolderPath(chosen, PathStyle(style)), answer);
    // BrowseForFolder works in the running platform's style, so the dialog run is made only for
    // rows of that style.
    if (PathStyle(style) != NativePathStyle)
        return;
    ScriptedPrompts prompts;
    // The queued answer is what the scripted folder dialog returns.
    prompts.folderAnswers.enqueue(chosen);
    QCOMPARE(BrowseForFolder(prompts, QStringLiteral("Pick:"), QStringLiteral("/start")), answer);
    QCOMPARE(prompts.shown.last().text, QStringLiteral("Pick:"));
    QCOMPARE(prompts.shown.last().preset, QStringLiteral("/start"));
}

QTEST_APPLESS_MAIN(TestFolderPicker)
#include "test_folder_picker.moc"
