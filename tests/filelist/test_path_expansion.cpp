/*
 * Checks that expanding a list of paths against the "*.mp4" pattern separates matched files from
 * paths that cannot be used. A real temporary folder holds two subfolders with one file each. A
 * scripted file system makes listing one of them fail with a permission error, and a third path is
 * never created. The result must hold only the file from the readable folder, and both bad paths
 * as unusable, in input order.
 */
#include "filelist/path_expansion.h"
#include "platform/system/app_error.h"
#include "support/scripted_file_system.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPathExpansion : public QObject {
    Q_OBJECT
private slots:
    // A folder given to convert that cannot be read is a failure with its reason, not an empty
    // folder, as is a path that does not exist.
    void foldersThatCannotBeReadAreUnusable() {
        QTemporaryDir root;
        const QString locked = root.filePath(QStringLiteral("locked"));
        const QString tree = root.filePath(QStringLiteral("tree"));
        for (const QString& folder : {locked, tree})
            QVERIFY(QDir().mkpath(folder));
        for (const QString& file :
             {locked + QStringLiteral("/a.mp4"), tree + QStringLiteral("/b.mp4")}) {
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        ScriptedFileSystem fileSystem;
        fileSystem.failListing(locked, ErrorNumber::PermissionDenied);
        ScriptedPrompts prompts;

        const ExpandedPaths expanded =
            ExpandPaths({locked, tree, root.filePath(QStringLiteral("gone"))},
                        QStringLiteral("*.mp4"), prompts, fileSystem);

        QCOMPARE(expanded.files, QStringList{tree + QStringLiteral("/b.mp4")});
        QCOMPARE(expanded.unusable.size(), 2);
        QCOMPARE(expanded.unusable[0].path, locked);
        // The reason is the scripted file system's failure text for that folder, passed through
        // with the folder's path filled in.
        QCOMPARE(expanded.unusable[0].reason,
                 QStringLiteral("Scripted failure to list %1.").arg(locked));
        QCOMPARE(expanded.unusable[1].path, root.filePath(QStringLiteral("gone")));
    }
};

QTEST_GUILESS_MAIN(TestPathExpansion)
#include "test_path_expansion.moc"
