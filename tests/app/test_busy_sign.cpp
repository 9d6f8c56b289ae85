#include "app/appearance.h"
#include "app/busy_holds.h"
#include "filelist/add_all_in_folder.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "filelist/sample_files.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/folder_tree.h"
#include "support/held_encoder.h"
#include "support/scripted_file_system.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <utility>

namespace {
// A window whose list holds two sources, saving into a folder, with a stand-in encoder that
// holds its first file until the test lets it go. The test's own commands run while the batch
// waits for that file, as soon as the encoder says it has started.
struct WindowWithHeldEncoder : TestWindow {
    WindowWithHeldEncoder()
        : held(programFolder() + QStringLiteral("/mencoder"),
               workFolder(QStringLiteral("signals"))),
          out(workFolder(QStringLiteral("out"))), tree(workFolder(QStringLiteral("tree"))) {
        // As start-up makes it: without its column the list has nothing to select.
        form->fileList().addColumn(QStringLiteral("MP4 File(s)"));
        for (const char* name : {"videos/a.mp4", "videos/b.mp4"}) {
            tree.file(QString::fromLatin1(name));
            form->fileList().add(tree.path(QString::fromLatin1(name)));
        }
        Find<QRadioButton>(*form, "Option1")->setChecked(true);
        Find<QLineEdit>(*form, "Text1")->setText(out);
    }

    HeldEncoder held;
    QString out;
    FolderTree tree;
};

// The real file system, except that the scan's first look into a folder first runs a command of
// the test's own, while the scan holds the busy sign.
class ScanWithCommand : public ScriptedFileSystem {
public:
    mutable std::function<void()> command;

    FolderListing listing(const QString& folder, const ListingPause& pause,
                          const NameFilter& readable) const override {
        if (command)
            std::exchange(command, {})();
        return ScriptedFileSystem::listing(folder, pause, readable);
    }
};

void DropFile(Form1& form, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QWidget* list = Find<FileListView>(form, "ListView1")->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &drop);
}

void PressDeleteOnFirstEntry(Form1& form) {
    Find<FileListView>(form, "ListView1")
        ->selectionModel()
        ->setCurrentIndex(form.fileList().index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(Find<FileListView>(form, "ListView1"), Qt::Key_Delete);
}
} // namespace

class TestBusySign : public QObject {
    Q_OBJECT

private slots:
    // Each step is a holder, a or b, showing (+) or taking down (-) its hold; after it, the
    // sign shows or not, and the window is told only when the sign goes up or comes down.
    void holdsKeepTheSignUpUntilTheLastLetsGo_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("shownAfter");
        QTest::addColumn<QList<bool>>("told");
        QTest::newRow("one holder")
            << QStringList{"a+", "a-"} << QList<bool>{true, false} << QList<bool>{true, false};
        QTest::newRow("shown again for every file, taken down once")
            << QStringList{"a+", "a+", "a+", "a-"} << QList<bool>{true, true, true, false}
            << QList<bool>{true, false};
        QTest::newRow("inner holder ends first")
            << QStringList{"a+", "b+", "b-", "a-"} << QList<bool>{true, true, true, false}
            << QList<bool>{true, false};
        QTest::newRow("outer holder ends first")
            << QStringList{"a+", "b+", "a-", "b-"} << QList<bool>{true, true, true, false}
            << QList<bool>{true, false};
        QTest::newRow("taking down twice or unheld takes no other hold")
            << QStringList{"a-", "a+", "b+", "b-", "b-", "a-"}
            << QList<bool>{false, true, true, true, true, false} << QList<bool>{true, false};
        QTest::newRow("up again after all let go")
            << QStringList{"a+", "a-", "b+", "b-"} << QList<bool>{true, false, true, false}
            << QList<bool>{true, false, true, false};
    }
    void holdsKeepTheSignUpUntilTheLastLetsGo() {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, shownAfter);
        QFETCH(QList<bool>, told);
        QList<bool> tellings;
        BusyHolds holds([&](bool shown) { tellings.append(shown); });
        BusyHolds::Hold a(holds);
        BusyHolds::Hold b(holds);
        QList<bool> shown;
        for (const QString& step : steps) {
            BusyHolds::Hold& holder = step.startsWith(QLatin1Char('a')) ? a : b;
            holder.showBusy(step.endsWith(QLatin1Char('+')));
            shown.append(holds.held());
            QCOMPARE(a.isBusy(), holds.held());
        }
        QCOMPARE(shown, shownAfter);
        QCOMPARE(tellings, told);
    }

    // Commands run while the batch waits for its first file: none of them ends the busy sign,
    // so clearing and removing stay refused, a second batch does not start, and the batch
    // converts the files it counted at its start and no others.
    void batchKeepsItsSignAndItsFilesThroughNestedCommands() {
        WindowWithHeldEncoder window;
        Form1& form = *window.form;
        const QStringList listed = form.fileList().entries();
        for (const char* name : {"more/c.mp4", "more/sub/d.mp4", "dropped/e.mp4"})
            window.tree.file(QString::fromLatin1(name));
        QDir(window.programFolder()).mkpath(QStringLiteral("Samples"));
        const QString sample = SamplesFolder(window.programFolder()) + QStringLiteral("/s.mp4");
        QFile(sample).open(QIODevice::WriteOnly);
        RecordSampleList(*window.settings, window.programFolder());

        QList<std::pair<QString, Form1::Pointer>> pointers;
        const auto note = [&](const char* after) {
            pointers.append({QString::fromLatin1(after), form.mousePointer()});
        };
        QStringList afterRefusals;
        window.held.whileFirstFileWaits([&] {
            note("batch");
            window.prompts.inputAnswers.enqueue(QStringLiteral("mp4"));
            window.prompts.folderAnswers.enqueue(window.tree.path(QStringLiteral("more")));
            Find<QPushButton>(form, "PushButton3")->click();
            note("add-all");
            ShowHandCursor(form);
            note("hover over a button");
            DropFile(form, window.tree.path(QStringLiteral("dropped/e.mp4")));
            note("drop");
            Find<QPushButton>(form, "PushButton2")->click();
            note("a second batch");
            Find<QPushButton>(form, "PushButton8")->click();
            PressDeleteOnFirstEntry(form);
            afterRefusals = form.fileList().entries();
            Find<QPushButton>(form, "PushButton9")->click();
            note("samples");
        });

        Find<QPushButton>(form, "PushButton2")->click();

        QVERIFY(window.held.ran());
        for (const auto& [after, pointer] : std::as_const(pointers))
            QVERIFY2(pointer == Form1::Pointer::Busy, qPrintable(after));
        const QStringList added = {window.tree.path(QStringLiteral("more/c.mp4")),
                                   window.tree.path(QStringLiteral("more/sub/d.mp4")),
                                   window.tree.path(QStringLiteral("dropped/e.mp4"))};
        QCOMPARE(afterRefusals, listed + added);
        QCOMPARE(form.fileList().entries(), listed + added + QStringList{sample});
        QCOMPARE(window.held.convertedSources(), listed);
        QCOMPARE(QDir(window.out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("a.avi"), QStringLiteral("b.avi")}));
        QCOMPARE(window.prompts.messageTexts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(form.mousePointer(), Form1::Pointer::Default);
        QVERIFY(!form.isConverting());
    }

    // A batch or a second scan started while a scan runs ends before it: the scan still holds
    // the sign afterwards, and the sign comes down only when the scan ends.
    void scanKeepsItsSignThroughANestedCommand_data() {
        QTest::addColumn<bool>("batch");
        QTest::newRow("a batch") << true;
        QTest::newRow("another scan") << false;
    }
    void scanKeepsItsSignThroughANestedCommand() {
        QFETCH(bool, batch);
        WindowWithHeldEncoder window;
        Form1& form = *window.form;
        window.held.releaseAll();
        const QStringList listed = form.fileList().entries();
        for (const char* name : {"outer/f.mp4", "inner/g.mp4"})
            window.tree.file(QString::fromLatin1(name));

        Form1::Pointer afterInner = Form1::Pointer::Default;
        QStringList afterClear;
        ScanWithCommand fileSystem;
        fileSystem.command = [&] {
            if (batch) {
                Find<QPushButton>(form, "PushButton2")->click();
            } else {
                window.prompts.inputAnswers.enqueue(QStringLiteral("mp4"));
                window.prompts.folderAnswers.enqueue(window.tree.path(QStringLiteral("inner")));
                Find<QPushButton>(form, "PushButton3")->click();
            }
            afterInner = form.mousePointer();
            Find<QPushButton>(form, "PushButton8")->click();
            afterClear = form.fileList().entries();
        };
        window.prompts.inputAnswers.enqueue(QStringLiteral("mp4"));
        window.prompts.folderAnswers.enqueue(window.tree.path(QStringLiteral("outer")));
        BusyHolds::Hold scan(form.busyHolds());
        AddAllInFolderCommand(form.fileList(), scan, form.commands(), fileSystem);

        QCOMPARE(afterInner, Form1::Pointer::Busy);
        const QString outerFile = window.tree.path(QStringLiteral("outer/f.mp4"));
        if (batch) {
            QCOMPARE(window.held.convertedSources(), listed);
            QCOMPARE(window.prompts.messageTexts(), QStringList{QStringLiteral("Done.")});
            QCOMPARE(afterClear, listed);
            QCOMPARE(form.fileList().entries(), listed + QStringList{outerFile});
        } else {
            const QStringList innerFile{window.tree.path(QStringLiteral("inner/g.mp4"))};
            QCOMPARE(afterClear, listed + innerFile);
            QCOMPARE(form.fileList().entries(), listed + innerFile + QStringList{outerFile});
        }
        QCOMPARE(form.mousePointer(), Form1::Pointer::Default);
        const int count = form.fileList().count();
        PressDeleteOnFirstEntry(form);
        QCOMPARE(form.fileList().count(), count - 1);
        Find<QPushButton>(form, "PushButton8")->click();
        QCOMPARE(form.fileList().count(), 0);
    }
};

QTEST_MAIN(TestBusySign)
#include "test_busy_sign.moc"
