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
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("answer");
    QTest::newRow("cancel") << QString() << QString();
    QTest::newRow("folder") << "/media/clips"
                            << "/media/clips";
    QTest::newRow("trailing separator") << "/media/clips/"
                                        << "/media/clips";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("doubled root") << "//"
                                  << "/";
}

void TestFolderPicker::pickedFolderPath() {
    QFETCH(QString, chosen);
    QFETCH(QString, answer);
    QCOMPARE(PickedFolderPath(chosen), answer);
    ScriptedPrompts prompts;
    prompts.folderAnswers.enqueue(chosen);
    QCOMPARE(BrowseForFolder(prompts, QStringLiteral("Pick:"), QStringLiteral("/start")), answer);
    QCOMPARE(prompts.shown.last().text, QStringLiteral("Pick:"));
    QCOMPARE(prompts.shown.last().preset, QStringLiteral("/start"));
}

QTEST_APPLESS_MAIN(TestFolderPicker)
#include "test_folder_picker.moc"
