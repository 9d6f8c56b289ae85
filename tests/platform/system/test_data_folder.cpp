/*
 * Checks how DataFolder maps a program folder to its data folder. A folder whose last two parts
 * are a whole "lib" folder and the program's folder name gets "share" in place of "lib" under the
 * same prefix, and the result has no trailing separator. Any other folder comes back as it stands.
 * Each row goes through one comparison by way of Qt's data-driven test columns.
 */
#include "platform/system/data_folder.h"

#include <QtTest>

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void dataFolderFollowsTheLayout_data();
    void dataFolderFollowsTheLayout();
};

void TestDataFolder::dataFolderFollowsTheLayout_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("installed by the package") << QStringLiteral("/usr/lib/reelwright-converter")
                                              << QStringLiteral("/usr/share/reelwright-converter");
    QTest::newRow("installed under another prefix")
        << QStringLiteral("/home/ann/.local/lib/reelwright-converter")
        << QStringLiteral("/home/ann/.local/share/reelwright-converter");
    QTest::newRow("with a trailing separator") << QStringLiteral("/usr/lib/reelwright-converter/")
                                               << QStringLiteral("/usr/share/reelwright-converter");
    // A build's folder is not laid out as lib/<name>, so the program folder is its own data
    // folder.
    QTest::newRow("a build's program folder")
        << QStringLiteral("/work/build/program") << QStringLiteral("/work/build/program");
    QTest::newRow("a folder only named alike")
        << QStringLiteral("/usr/lib/reelwright-converter-old")
        << QStringLiteral("/usr/lib/reelwright-converter-old");
    // "mylib" ends in "lib" only as text, so the match is made on whole folder names.
    QTest::newRow("lib/ not a whole folder name")
        << QStringLiteral("/opt/mylib/reelwright-converter")
        << QStringLiteral("/opt/mylib/reelwright-converter");
}

void TestDataFolder::dataFolderFollowsTheLayout() {
    QFETCH(QString, programFolder);
    QFETCH(QString, dataFolder);
    QCOMPARE(DataFolder(programFolder), dataFolder);
}

QTEST_APPLESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
