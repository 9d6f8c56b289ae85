/*
 * Checks that paths given to OpenPathsInWindow, as a command line gives them, are added to the
 * file list as a drop adds them. A relative file name is taken against the current folder, and a
 * folder adds every file under it, its own files before those of an inner folder, with no message
 * shown.
 */
#include "app/open_paths.h"
#include "filelist/file_list_model.h"
#include "support/fixtures.h"
#include "support/media.h"

#include <QDir>
#include <QtTest>

class TestOpenPaths : public QObject {
    Q_OBJECT
private slots:
    void pathsAreAddedAsADropAddsThem() {
        TestWindow window;
        window.form->Form_Load();
        window.form->showCentred();
        const QString loose = window.workFolder(QStringLiteral("loose"));
        const QString tree = window.workFolder(QStringLiteral("tree"));
        window.workFolder(QStringLiteral("tree/inner"));
        QVERIFY(MakeMp4(loose + QStringLiteral("/single clip.mp4")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/b.mp4")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/notes.txt")));
        QVERIFY(MakeMp4(tree + QStringLiteral("/inner/a.mp4")));
        const int before = window.form->fileList().count();

        // The file relative to the current folder, as a command line may give it.
        const QString previous = QDir::currentPath();
        // The current folder is put back right after the call and before any waiting, so the
        // relative name must be resolved within the call.
        QDir::setCurrent(loose);
        OpenPathsInWindow(*window.form, {QStringLiteral("single clip.mp4"), tree});
        QDir::setCurrent(previous);

        // QTRY_COMPARE polls while events run, since the entries may arrive after the call
        // returns; notes.txt shows that files are added whatever their extension.
        QTRY_COMPARE(
            window.form->fileList().entries().mid(before),
            QStringList({loose + QStringLiteral("/single clip.mp4"),
                         tree + QStringLiteral("/b.mp4"), tree + QStringLiteral("/notes.txt"),
                         tree + QStringLiteral("/inner/a.mp4")}));
        QCOMPARE(window.prompts.messageTexts(), QStringList());
    }
};

QTEST_MAIN(TestOpenPaths)
#include "test_open_paths.moc"
