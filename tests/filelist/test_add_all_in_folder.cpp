/*
 * Exercises the command that adds every file with a typed extension under a chosen folder, on a
 * real window whose prompts are scripted. Each test creates files in a FolderTree and queues an
 * extension answer followed by a folder answer. It then runs AddAllInFolderCommand, directly or
 * through the button, and checks the file list, the stored settings, the prompts shown and the
 * mouse pointer. Some tests swap in a ScriptedFileSystem to make files unopenable, set attributes
 * or fail listings. The data-driven rows call FolderEntriesToAdd directly to check how folder and
 * name are joined into one path.
 */
#include "filelist/add_all_in_folder.h"
#include "filelist/file_list_model.h"
#include "platform/system/settings_store.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/folder_tree.h"
#include "support/scripted_file_system.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {
// The real file system, recording the window's pointer at every look the command takes into it.
class PointerAtEachLook : public ScriptedFileSystem {
public:
    // Only a reference to the form is held, so the form must outlive this object.
    explicit PointerAtEachLook(const Form1& form) : m_form(form) {}

    // It is mutable because the overrides are const yet must record what they see.
    mutable QList<Form1::Pointer> seen;

    // Each look appends the current pointer and then defers to the real behaviour, giving one
    // entry per look.
    int attributes(const QString& path) const override {
        seen.append(m_form.mousePointer());
        return ScriptedFileSystem::attributes(path);
    }
    FolderListing listing(const QString& folder, const ListingPause& pause,
                          const NameFilter& readable) const override {
        seen.append(m_form.mousePointer());
        return ScriptedFileSystem::listing(folder, pause, readable);
    }
    QStringList namesThatOpen(const QString& folder, const QStringList& names) const override {
        seen.append(m_form.mousePointer());
        return ScriptedFileSystem::namesThatOpen(folder, names);
    }

private:
    const Form1& m_form;
};
} // namespace

// "Add All MP4 File(s) In Folder" on a real window with scripted dialogs and real trees.
class TestAddAllInFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void asksForTheExtensionWithTheStoredPreset();
    void cancelledInputChangesNothing();
    void cancelledPickerKeepsTheLastFolder();
    void addsTheTreeFolderByFolder();
    void addsEveryFileForStar();
    void addsEachFileOfALoopingTreeOnce();
    void leavesOutFilesThatDoNotOpenAndKeepsSystemHiddenOnes();
    void addsTwiceWhenRunTwice();
    void remembersExtensionAndFolderForTheNextRun();
    void neverReachesOutsideTheChosenFolder();
    void collapsesDoubledSeparators();
    void collapsesEachPathAsAWhole_data();
    void collapsesEachPathAsAWhole();
    void showsTheBusyPointerOnlyWhileScanning();
    void reportsAFolderThatCannotBeListedAndGoesOn();

private:
    QStringList run(const QString& extension, const QString& folder,
                    const FileSystem& fileSystem = RealFileSystem());

    std::unique_ptr<TestWindow> m_window;
    std::unique_ptr<FolderTree> m_tree;
};

// A fresh window and tree for every test keep settings, prompts and list entries from carrying
// over between tests.
void TestAddAllInFolder::init() {
    m_window = std::make_unique<TestWindow>();
    m_window->form->SetShortTitle();
    m_tree = std::make_unique<FolderTree>(m_window->workFolder(QStringLiteral("tree")));
}

void TestAddAllInFolder::cleanup() {
    // The tree is dropped first because it was made inside the window's work folder.
    m_tree.reset();
    m_window.reset();
}

// Answers are queued in the order the command asks for them, extension first. The whole list is
// returned, including entries from earlier runs.
QStringList TestAddAllInFolder::run(const QString& extension, const QString& folder,
                                    const FileSystem& fileSystem) {
    m_window->prompts.inputAnswers.enqueue(extension);
    m_window->prompts.folderAnswers.enqueue(folder);
    AddAllInFolderCommand(m_window->form->fileList(), *m_window->form, m_window->form->commands(),
                          fileSystem);
    return m_window->form->fileList().entries();
}

// No answers are queued, so only the extension input is shown. Its preset is "mp4" while nothing
// is stored, then whatever Extension holds.
void TestAddAllInFolder::asksForTheExtensionWithTheStoredPreset() {
    Find<QPushButton>(*m_window->form, "PushButton3")->click();
    QCOMPARE(m_window->prompts.shown.size(), 1);
    const ScriptedPrompts::Shown& input = m_window->prompts.shown[0];
    QCOMPARE(input.kind, ScriptedPrompts::Kind::Input);
    QCOMPARE(input.caption, QStringLiteral("Reelwright Converter"));
    QCOMPARE(input.text, QStringLiteral("Enter file extension to load:\r\r(* for all files, txt "
                                        "for all txt files, doc for all doc files, etc.)"));
    QCOMPARE(input.preset, QStringLiteral("mp4"));

    m_window->settings->write(SettingKey::Extension, QStringLiteral("mkv"));
    Find<QPushButton>(*m_window->form, "PushButton3")->click();
    QCOMPARE(m_window->prompts.shown.last().preset, QStringLiteral("mkv"));
}

// Only a folder answer is queued, so the input has none and is cancelled. The picker never
// appears, the stored "avi" stays, and nothing is added.
void TestAddAllInFolder::cancelledInputChangesNothing() {
    m_tree->file(QStringLiteral("a.mp4"));
    m_window->settings->write(SettingKey::Extension, QStringLiteral("avi"));
    m_window->prompts.folderAnswers.enqueue(m_tree->root());
    AddAllInFolderCommand(m_window->form->fileList(), *m_window->form, m_window->form->commands());
    QCOMPARE(m_window->prompts.shown.size(), 1);
    QCOMPARE(m_window->settings->read(SettingKey::Extension), QStringLiteral("avi"));
    QCOMPARE(m_window->form->fileList().count(), 0);
}

// An empty folder answer cancels the picker. By then the extension "txt" is already stored, but
// LastFolder keeps "/earlier" and the pointer returns to default.
void TestAddAllInFolder::cancelledPickerKeepsTheLastFolder() {
    m_window->settings->write(SettingKey::LastFolder, QStringLiteral("/earlier"));
    QVERIFY(run(QStringLiteral("txt"), QString()).isEmpty());
    const ScriptedPrompts::Shown& picker = m_window->prompts.shown.last();
    QCOMPARE(picker.kind, ScriptedPrompts::Kind::ChooseFolder);
    QCOMPARE(picker.text, QStringLiteral("Please select folder:"));
    QCOMPARE(picker.preset, QStringLiteral("/earlier"));
    QCOMPARE(m_window->settings->read(SettingKey::Extension), QStringLiteral("txt"));
    QCOMPARE(m_window->settings->read(SettingKey::LastFolder), QStringLiteral("/earlier"));
    QCOMPARE(m_window->form->mousePointer(), Form1::Pointer::Default);
}

// Matching ignores case. Names starting with "~" or ".", a longer suffix such as ".mp4.part", and
// a folder named like a match are all left out. The chosen folder's files come first in name
// order, then each subfolder in name order.
void TestAddAllInFolder::addsTheTreeFolderByFolder() {
    for (const char* path : {"b.mp4", "A.MP4", "~temp.mp4", ".hidden.mp4", "notes.txt",
                             "clip.mp4.part", "sub/d.mp4", "sub/deeper/e.mp4", "other/c.Mp4"})
        m_tree->file(QString::fromLatin1(path));
    m_tree->folder(QStringLiteral("folder.mp4"));
    const QStringList added = run(QStringLiteral("mp4"), m_tree->root());
    QCOMPARE(added, QStringList({m_tree->path(QStringLiteral("A.MP4")),
                                 m_tree->path(QStringLiteral("b.mp4")),
                                 m_tree->path(QStringLiteral("other/c.Mp4")),
                                 m_tree->path(QStringLiteral("sub/d.mp4")),
                                 m_tree->path(QStringLiteral("sub/deeper/e.mp4"))}));
    QVERIFY(m_window->prompts.messageTexts().isEmpty());
}

// "*" matches any name, but names starting with "~" or "." are still left out. Files inside a
// dot-named folder are added, and a link to a missing target is not.
void TestAddAllInFolder::addsEveryFileForStar() {
    for (const char* path : {"a.mp4", "README", "~lock", ".config", ".hidden/x.txt", "s/y.avi"})
        m_tree->file(QString::fromLatin1(path));
    m_tree->link(QStringLiteral("gone.mp4"), m_tree->path(QStringLiteral("missing")));
    QCOMPARE(
        run(QStringLiteral("*"), m_tree->root()),
        QStringList({m_tree->path(QStringLiteral("a.mp4")), m_tree->path(QStringLiteral("README")),
                     m_tree->path(QStringLiteral(".hidden/x.txt")),
                     m_tree->path(QStringLiteral("s/y.avi"))}));
}

void TestAddAllInFolder::addsEachFileOfALoopingTreeOnce() {
    // Two links back to the chosen folder, as "ln -s . a; ln -s . b" make them, one back to a
    // folder between, and one to a folder outside, which is followed.
    for (const char* path : {"L/top.mp4", "L/mid/inner.mp4", "S/outside.mp4"})
        m_tree->file(QString::fromLatin1(path));
    // Links "a" and "b" loop back to L, so walking them would repeat L. Each file is expected
    // once, and the outside file keeps the path through the "side" link.
    m_tree->link(QStringLiteral("L/a"), QStringLiteral("."));
    m_tree->link(QStringLiteral("L/b"), QStringLiteral("."));
    m_tree->link(QStringLiteral("L/mid/up"), QStringLiteral(".."));
    m_tree->link(QStringLiteral("L/mid/side"), m_tree->path(QStringLiteral("S")));
    QCOMPARE(run(QStringLiteral("*"), m_tree->path(QStringLiteral("L"))),
             QStringList({m_tree->path(QStringLiteral("L/top.mp4")),
                          m_tree->path(QStringLiteral("L/mid/inner.mp4")),
                          m_tree->path(QStringLiteral("L/mid/side/outside.mp4"))}));
    QVERIFY(m_window->prompts.messageTexts().isEmpty());
}

void TestAddAllInFolder::leavesOutFilesThatDoNotOpenAndKeepsSystemHiddenOnes() {
    for (const char* path : {"a.mp4", "locked.mp4", ".system.mp4", ".plain.mp4"})
        m_tree->file(QString::fromLatin1(path));
    // The real tree is read, except for the paths marked below.
    ScriptedFileSystem fileSystem;
    fileSystem.makeUnopenable(m_tree->path(QStringLiteral("locked.mp4")));
    // Hidden + system + archive is no plain hidden file.
    fileSystem.setAttributes(m_tree->path(QStringLiteral(".system.mp4")), 38);
    QCOMPARE(run(QStringLiteral("mp4"), m_tree->root(), fileSystem),
             QStringList({m_tree->path(QStringLiteral(".system.mp4")),
                          m_tree->path(QStringLiteral("a.mp4"))}));
}

// Entries already in the list are not checked, so a second run adds the same path again.
void TestAddAllInFolder::addsTwiceWhenRunTwice() {
    m_tree->file(QStringLiteral("a.mp4"));
    run(QStringLiteral("mp4"), m_tree->root());
    const QString path = m_tree->path(QStringLiteral("a.mp4"));
    QCOMPARE(run(QStringLiteral("mp4"), m_tree->root()), QStringList({path, path}));
}

void TestAddAllInFolder::remembersExtensionAndFolderForTheNextRun() {
    // " txt" with its leading space does not match "a.TXT", while "txt" does, regardless of case.
    m_tree->file(QStringLiteral("a.TXT"));
    // Used as typed: the input is not trimmed.
    QVERIFY(run(QStringLiteral(" txt"), m_tree->root()).isEmpty());
    QCOMPARE(m_window->settings->read(SettingKey::Extension), QStringLiteral(" txt"));
    QCOMPARE(m_window->settings->read(SettingKey::LastFolder), m_tree->root());

    // The picker's own trailing separator is not kept.
    QCOMPARE(run(QStringLiteral("txt"), m_tree->entry(QString())),
             QStringList{m_tree->path(QStringLiteral("a.TXT"))});
    QCOMPARE(m_window->settings->read(SettingKey::LastFolder), m_tree->root());
    QCOMPARE(m_window->prompts.shown.last().preset, m_tree->root());
    // LastFolderDot is never written by either run.
    QVERIFY(!m_window->settings->contains(SettingKey::LastFolderDot));
}

void TestAddAllInFolder::neverReachesOutsideTheChosenFolder() {
    m_tree->file(QStringLiteral("inside/a.mp4"));
    m_tree->file(QStringLiteral("secret.txt"));
    m_tree->file(QStringLiteral("x/secret.txt"));
    const QString inside = m_tree->path(QStringLiteral("inside"));
    for (const QString& extension :
         {QStringLiteral("txt/../../secret.txt"), QStringLiteral("/../secret.txt"),
          QStringLiteral("*/*"), QStringLiteral("mp4/..")})
        QVERIFY2(run(extension, inside).isEmpty(), qPrintable(extension));
}

// FolderEntriesToAdd joins the folder with each name and drops names starting with "~", here
// leaving an empty list.
void TestAddAllInFolder::collapsesDoubledSeparators() {
    // A root's entry ends with a doubled separator; its files are listed with single ones.
    m_tree->file(QStringLiteral("a.mp4"));
    QCOMPARE(FolderEntriesToAdd(m_tree->entry(QString()), {QStringLiteral("a.mp4")}),
             QStringList{m_tree->path(QStringLiteral("a.mp4"))});
    QCOMPARE(FolderEntriesToAdd(m_tree->entry(QString()), {QStringLiteral("~a.mp4")}),
             QStringList());
}

// The rows show the joined path is collapsed as a whole. For example, "/a/" with "/c.mp4" gives
// "/a//c.mp4": a separator split across folder and name also counts. Inside the path, "//" becomes
// "/" and "///" becomes "//", while a leading run ends as a single separator. An empty folder
// yields a path from "/".
void TestAddAllInFolder::collapsesEachPathAsAWhole_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::newRow("plain") << "/a/b"
                           << "c.mp4"
                           << "/a/b/c.mp4";
    QTest::newRow("root entry") << "/"
                                << "c.mp4"
                                << "/c.mp4";
    QTest::newRow("leading run") << "///a"
                                 << "c.mp4"
                                 << "/a/c.mp4";
    QTest::newRow("pairs inside") << "/a//b///c"
                                  << "d.mp4"
                                  << "/a/b//c/d.mp4";
    QTest::newRow("relative") << "a//b"
                              << "c.mp4"
                              << "a/b/c.mp4";
    QTest::newRow("empty folder") << ""
                                  << "c.mp4"
                                  << "/c.mp4";
    QTest::newRow("name with a separator") << "/a/"
                                           << "/c.mp4"
                                           << "/a//c.mp4";
    QTest::newRow("name with a pair") << "/a"
                                      << "b//c.mp4"
                                      << "/a/b/c.mp4";
}

void TestAddAllInFolder::collapsesEachPathAsAWhole() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QCOMPARE(FolderEntriesToAdd(folder, {name}), QStringList{entry});
}

// Three matching files sit in separate nested folders, so the scan makes several looks.
void TestAddAllInFolder::showsTheBusyPointerOnlyWhileScanning() {
    for (int i = 0; i < 3; ++i)
        m_tree->file(QStringLiteral("f%1/g/clip.mp4").arg(i));
    QList<Form1::Pointer> whileAsked;
    // The pointer is recorded whenever a prompt is shown, which happens for both the input and the
    // picker.
    m_window->prompts.whileShown = [&](const ScriptedPrompts::Shown&) {
        whileAsked.append(m_window->form->mousePointer());
    };
    const PointerAtEachLook fileSystem(*m_window->form);
    QCOMPARE(run(QStringLiteral("mp4"), m_tree->root(), fileSystem).size(), 3);
    // Both prompts saw the default pointer, so the busy pointer is set only after the folder is
    // chosen.
    QCOMPARE(whileAsked, QList<Form1::Pointer>(2, Form1::Pointer::Default));
    // The list must not be empty, or all_of would pass vacuously.
    QVERIFY(!fileSystem.seen.isEmpty());
    QVERIFY(std::all_of(fileSystem.seen.cbegin(), fileSystem.seen.cend(),
                        [](Form1::Pointer state) { return state == Form1::Pointer::Busy; }));
    QCOMPARE(m_window->form->mousePointer(), Form1::Pointer::Default);
}

void TestAddAllInFolder::reportsAFolderThatCannotBeListedAndGoesOn() {
    for (const char* path : {"a.mp4", "bad/b.mp4", "good/c.mp4"})
        m_tree->file(QString::fromLatin1(path));
    ScriptedFileSystem fileSystem;
    // The listing of "bad" is set to fail with code 5.
    fileSystem.failListing(m_tree->path(QStringLiteral("bad")), 5);
    // The scan keeps a folder failing for this reason, and listing its files fails again.
    QCOMPARE(run(QStringLiteral("mp4"), m_tree->root(), fileSystem),
             QStringList({m_tree->path(QStringLiteral("a.mp4")),
                          m_tree->path(QStringLiteral("good/c.mp4"))}));
    const QStringList texts = m_window->prompts.messageTexts();
    // The failing folder produces exactly one message, and the scan carries on to "good".
    QCOMPARE(texts.size(), 1);
    // The message carries the command's location line in the format its error reports use.
    QVERIFY(texts[0].contains(
        QStringLiteral("\r\nin Reelkit2021/08/31.Form1.PushButton3_Click at line 124\r\r")));
    QCOMPARE(m_window->form->mousePointer(), Form1::Pointer::Default);
}

// QTEST_MAIN creates the application object that the window's widgets need.
QTEST_MAIN(TestAddAllInFolder)
#include "test_add_all_in_folder.moc"
