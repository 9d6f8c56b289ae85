/*
 * Tests the breadth-first folder gathering of GetSubDirectories2016, which takes a list of
 * starting entries and edits it in place, appending each folder it finds. Each test builds real
 * folders under a fresh temporary folder through FolderTree, runs the scan through the scan helper
 * and compares the result with tree-relative names turned into entries. Failures, attributes,
 * roots and same-folder links are injected with a ScriptedFileSystem, and every prompt the scan
 * shows lands in ScriptedPrompts for checking. Because init runs before each slot, every test
 * starts with its own empty tree and an empty prompt record.
 */
#include "filelist/folder_scan.h"
#include "platform/system/app_error.h"
#include "support/folder_tree.h"
#include "support/scripted_file_system.h"
#include "support/scripted_prompts.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// The real file system, but every folder reads as a large one does: its listing keeps pausing
// until the window has handled the event the test posted, or for a great many pauses.
class LongListing : public ScriptedFileSystem {
public:
    // Holds a reference to a flag the test owns, so the flag must outlive this object, and a
    // change made while pausing is seen by the next loop test.
    explicit LongListing(const bool& handled) : m_handled(handled) {}

    // Before delegating, this calls the pause callback until the flag turns true. The loop is
    // capped at 50 million pauses, so a scan whose pause never handles events still finishes, and
    // the test's QVERIFY(handled) then fails instead of hanging. A call without a pause callback
    // lists at once.
    FolderListing listing(const QString& folder, const ListingPause& pause,
                          const NameFilter& readable) const override {
        for (int i = 0; pause && !m_handled && i < 50'000'000; ++i)
            pause();
        return ScriptedFileSystem::listing(folder, pause, readable);
    }

private:
    const bool& m_handled;
};
} // namespace

// The breadth-first folder scan on real trees; failures come through the scripted file system.
class TestFolderScan : public QObject {
    Q_OBJECT
private slots:
    void init();

    void listsTheTreeBreadthFirst();
    void ordersSubfoldersByNameIgnoringCase();
    void withoutRecurseAddsOneLevel();
    void keepsStartingEntriesThatAreNoFolders();
    void looksIntoHiddenFolders();
    void skipsFoldersWithUnusableNames();
    void honoursThePathLimit();
    void endsOnALinkBackToAnAncestor_data();
    void endsOnALinkBackToAnAncestor();
    void endsOnALinkToTheSameFolderInASecondPlace();
    void ignoresALinkToAMissingTarget();

    void removesFoldersThatCannotBeListed_data();
    void removesFoldersThatCannotBeListed();
    void removesEveryFailingFolderAndScansTheRest();
    void skipsFoldersWithTheSkipValues_data();
    void skipsFoldersWithTheSkipValues();
    void skipsDeeperFoldersWithTheSkipValues_data();
    void skipsDeeperFoldersWithTheSkipValues();
    void scansARootWhateverItsAttributes();
    void reportsFailuresBeforeTheFirstFolderIsOpened();
    void staysSilentForFailuresAfterTheFirstFolder();
    void letsTheWindowHandleEvents();

private:
    // Passes a copy of the starting list, lets GetSubDirectories2016 edit it in place, and returns
    // the edited copy. By default it recurses over the real file system.
    QStringList scan(QStringList folders, bool recurse = true,
                     const FileSystem& fileSystem = RealFileSystem());
    // Turns tree-relative paths into the entry form the scan produces, so expectations can be
    // written as short names. QString() stands for the tree root's own entry.
    QStringList entries(const QStringList& relative) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FolderTree> m_tree;
    ScriptedPrompts m_prompts;
};

// QtTest calls this before every slot. Replacing m_dir deletes the previous temporary folder. The
// tree's root is "A" inside it, which leaves room beside it for second trees such as "Z" or "S"
// and for link targets outside the tree.
void TestFolderScan::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_tree = std::make_unique<FolderTree>(m_dir->path() + QStringLiteral("/A"));
    m_prompts.shown.clear();
}

QStringList TestFolderScan::scan(QStringList folders, bool recurse, const FileSystem& fileSystem) {
    GetSubDirectories2016(folders, recurse, m_prompts, fileSystem);
    return folders;
}

QStringList TestFolderScan::entries(const QStringList& relative) const {
    QStringList result;
    for (const QString& path : relative)
        result.append(m_tree->entry(path));
    return result;
}

// Expected order: the start, then level one (B, C), then level two in the order of their parents
// (D, then E and G), then F. The file inside B is never listed.
void TestFolderScan::listsTheTreeBreadthFirst() {
    for (const char* path : {"B/D/F", "C/E", "C/G"})
        m_tree->folder(QString::fromLatin1(path));
    m_tree->file(QStringLiteral("B/file.mp4"));
    QCOMPARE(scan({m_tree->entry(QString())}),
             entries({QString(), "B", "C", "B/D", "C/E", "C/G", "B/D/F"}));
    QVERIFY(m_prompts.shown.isEmpty());

    // Every starting entry keeps its place; the found folders follow them all.
    FolderTree other(m_dir->path() + QStringLiteral("/Z"));
    other.folder(QStringLiteral("Y"));
    // The two starting entries stay first, in the order given. Then come Y, the child of the first
    // start, and after it E and G, the children of the second.
    QCOMPARE(scan({other.entry(QString()), m_tree->entry(QStringLiteral("C"))}),
             QStringList({other.entry(QString()), m_tree->entry(QStringLiteral("C")),
                          other.entry(QStringLiteral("Y")), m_tree->entry(QStringLiteral("C/E")),
                          m_tree->entry(QStringLiteral("C/G"))}));
}

// Names that are equal ignoring case stay next to each other, with "Alpha" expected before
// "alpha", and "Gamma" sorts after "beta" even though it has a capital.
void TestFolderScan::ordersSubfoldersByNameIgnoringCase() {
    for (const char* path : {"beta", "Alpha", "alpha", "Gamma"})
        m_tree->folder(QString::fromLatin1(path));
    QCOMPARE(scan({m_tree->entry(QString())}),
             entries({QString(), "Alpha", "alpha", "beta", "Gamma"}));
}

// Without recursion only the starts' direct subfolders are added, so D below B is never found.
void TestFolderScan::withoutRecurseAddsOneLevel() {
    m_tree->folder(QStringLiteral("B/D"));
    m_tree->folder(QStringLiteral("C"));
    QCOMPARE(scan({m_tree->entry(QString())}, false), entries({QString(), "B", "C"}));
    // A starting folder without subfolders comes back alone.
    QCOMPARE(scan({m_tree->entry(QStringLiteral("C"))}), entries({"C"}));
}

// A file and a path that does not exist both remain as given, and neither causes a prompt.
void TestFolderScan::keepsStartingEntriesThatAreNoFolders() {
    m_tree->file(QStringLiteral("clip.mp4"));
    const QStringList start = {m_tree->entry(QStringLiteral("clip.mp4")),
                               m_tree->entry(QStringLiteral("missing"))};
    QCOMPARE(scan(start), start);
    QVERIFY(m_prompts.shown.isEmpty());
}

// A leading dot does not hide a folder from the scan, and the scan also looks inside it.
void TestFolderScan::looksIntoHiddenFolders() {
    m_tree->folder(QStringLiteral(".hidden/inner"));
    QCOMPARE(scan({m_tree->entry(QString())}), entries({QString(), ".hidden", ".hidden/inner"}));
}

// Each unusable name (a question mark, a tab, code 127, code 0x85) has a child "below", and
// neither the folder nor its child appears. So a rejected folder is never looked into. "Café"
// shows that accented names pass.
void TestFolderScan::skipsFoldersWithUnusableNames() {
    const QStringList unusable = {QStringLiteral("why?"), QStringLiteral("tab\there"),
                                  QStringLiteral("del\x7f"), QStringLiteral("c1") + QChar(0x85)};
    for (const QString& name : unusable)
        m_tree->folder(name + QStringLiteral("/below"));
    // A name that is not valid UTF-8 cannot be named as text.
    const QByteArray invalid = QFile::encodeName(m_tree->root()) + "/bad\xff";
    QCOMPARE(mkdir(invalid.constData(), 0755), 0);
    // The guard removes the folder when the function exits, including the early return a failing
    // QCOMPARE makes.
    const auto removeInvalid = qScopeGuard([&] { rmdir(invalid.constData()); });
    m_tree->folder(QStringLiteral("Caf\u00e9/below"));

    QCOMPARE(scan({m_tree->entry(QString())}),
             entries({QString(), "Caf\u00e9", "Caf\u00e9/below"}));
}

void TestFolderScan::honoursThePathLimit() {
    // Folders whose entries, separator included, are 259 and 260 characters long.
    const QString base = m_tree->entry(QString());
    // base ends with a separator, so fits gets 259 - len(base) - 1 letters. For a base of 40
    // characters that is 218 letters: fits is 258 characters and its entry with '/' is 259.
    // reaches works the same way and lands on 260.
    const QString fits = base + QString(259 - base.size() - 1, QLatin1Char('f'));
    const QString reaches = base + QString(260 - base.size() - 1, QLatin1Char('r'));
    QVERIFY(QDir().mkpath(fits + QStringLiteral("/child")));
    QVERIFY(QDir().mkpath(reaches + QStringLiteral("/child")));
    // Confirms that the arithmetic gives the intended 259 for the folder that fits.
    QCOMPARE((fits + QLatin1Char('/')).size(), 259);

    // The folder at 259 is looked into; the one at 260 is neither looked into nor kept, and the
    // 259 folder's child, beyond the limit, is left out as well.
    QCOMPARE(scan({base}), QStringList({base, fits + QLatin1Char('/')}));

    // A starting entry at the limit stays as it is and adds nothing.
    QCOMPARE(scan({reaches + QLatin1Char('/')}), QStringList{reaches + QLatin1Char('/')});
}

// Every row expects the scan to end without listing any link that leads back to a folder already
// on the current path. Links to folders that are not ancestors are followed and appear under their
// link names.
void TestFolderScan::endsOnALinkBackToAnAncestor_data() {
    // Links are given as "link>target", both relative to the tree; the scan starts at start.
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("link to its own folder")
        << QStringList{"B"} << QStringList{"B/self>B"} << QString() << QStringList{"", "B"};
    QTest::newRow("long names back to the starting folder")
        << QStringList{QString(20, QLatin1Char('b'))}
        << QStringList{QString(20, QLatin1Char('b')) + QStringLiteral("/") +
                       QString(20, QLatin1Char('u')) + QStringLiteral(">")}
        << QString() << QStringList{"", QString(20, QLatin1Char('b'))};
    QTest::newRow("two links back, as ln -s . a; ln -s . b")
        << QStringList{"B/C"} << QStringList{"B/a>B", "B/b>B"} << QString()
        << QStringList{"", "B", "B/C"};
    QTest::newRow("link to a folder above the starting one")
        << QStringList{"B/C"} << QStringList{"B/C/up>"} << QStringLiteral("B")
        << QStringList{"B", "B/C"};
    QTest::newRow("link back through a followed link")
        << QStringList{"B", "Z/Y"} << QStringList{"B/toZ>Z", "Z/Y/back>Z"} << QStringLiteral("B")
        << QStringList{"B", "B/toZ", "B/toZ/Y"};
    QTest::newRow("link to a sibling is followed")
        << QStringList{"B", "C/D"} << QStringList{"B/side>C"} << QString()
        << QStringList{"", "B", "C", "B/side", "C/D", "B/side/D"};
    QTest::newRow("link below itself is followed")
        << QStringList{"B/C"} << QStringList{"down>B"} << QString()
        << QStringList{"", "B", "down", "B/C", "down/C"};
}

void TestFolderScan::endsOnALinkBackToAnAncestor() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, start);
    QFETCH(QStringList, expected);
    for (const QString& folder : folders)
        m_tree->folder(folder);
    for (const QString& link : links) {
        // A row such as "B/self>B" becomes a link B/self that points to the tree's B, given by its
        // full path.
        const QStringList parts = link.split(QLatin1Char('>'));
        m_tree->link(parts[0], m_tree->path(parts[1]));
    }
    QCOMPARE(scan({m_tree->entry(start)}), entries(expected));
    // Ending on a loop never shows a prompt.
    QVERIFY(m_prompts.shown.isEmpty());
}

// mirror is a separate real folder, but the scripted system reports B/C/loop as the same folder as
// its ancestor B. So the link is neither followed nor kept, while mirror itself is listed as
// usual.
void TestFolderScan::endsOnALinkToTheSameFolderInASecondPlace() {
    // A folder that the file system shows in two places counts as the same folder.
    m_tree->folder(QStringLiteral("B/C"));
    m_tree->folder(QStringLiteral("mirror"));
    m_tree->link(QStringLiteral("B/C/loop"), m_tree->path(QStringLiteral("mirror")));
    ScriptedFileSystem fileSystem;
    fileSystem.makeSameFolder(m_tree->path(QStringLiteral("B/C/loop")),
                              m_tree->path(QStringLiteral("B")));
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem),
             entries({QString(), "B", "mirror", "B/C"}));
}

// The dangling link gone is dropped without a prompt, while linked, pointing at B (no ancestor),
// is kept as a folder of its own.
void TestFolderScan::ignoresALinkToAMissingTarget() {
    m_tree->folder(QStringLiteral("B"));
    m_tree->link(QStringLiteral("B/gone"), m_dir->path() + QStringLiteral("/nowhere"));
    m_tree->link(QStringLiteral("linked"), m_tree->path(QStringLiteral("B")));
    QCOMPARE(scan({m_tree->entry(QString())}), entries({QString(), "B", "linked"}));
    QVERIFY(m_prompts.shown.isEmpty());
}

// With B's listing failing, the first two failures drop B, and D goes with it. The general failure
// keeps B, but D is still missing. C and E are found in every row.
void TestFolderScan::removesFoldersThatCannotBeListed_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("permission denied")
        << int(ErrorNumber::PermissionDenied) << QStringList{QString(), "C", "C/E"};
    QTest::newRow("path not found")
        << int(ErrorNumber::PathNotFound) << QStringList{QString(), "C", "C/E"};
    // Any other failure keeps the folder, but what lies beneath it is not found.
    QTest::newRow("other failure")
        << int(ErrorNumber::General) << QStringList{QString(), "B", "C", "C/E"};
}

void TestFolderScan::removesFoldersThatCannotBeListed() {
    QFETCH(int, number);
    QFETCH(QStringList, expected);
    m_tree->folder(QStringLiteral("B/D"));
    m_tree->folder(QStringLiteral("C/E"));
    ScriptedFileSystem fileSystem;
    fileSystem.failListing(m_tree->path(QStringLiteral("B")), number);
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem), entries(expected));
    QVERIFY(m_prompts.shown.isEmpty());
}

// All three failing folders are removed. C stays because only its child E fails, and G below E is
// never found.
void TestFolderScan::removesEveryFailingFolderAndScansTheRest() {
    for (const char* path : {"B/D", "C/E/G", "F"})
        m_tree->folder(QString::fromLatin1(path));
    ScriptedFileSystem fileSystem;
    fileSystem.failListing(m_tree->path(QStringLiteral("B")), ErrorNumber::PermissionDenied);
    fileSystem.failListing(m_tree->path(QStringLiteral("C/E")), ErrorNumber::PathNotFound);
    fileSystem.failListing(m_tree->path(QStringLiteral("F")), ErrorNumber::PermissionDenied);
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem), entries({QString(), "C"}));

    // The first equal entry goes, and the walk goes on with the one after the failing folder.
    const QString c = m_tree->entry(QStringLiteral("C"));
    const QString f = m_tree->entry(QStringLiteral("F"));
    const QString e = m_tree->entry(QStringLiteral("C/E"));
    // Trace without recursion: c adds e. The first f fails and is removed, so the walk goes on
    // with the second c, which adds another e. The second f fails and is removed, which leaves c,
    // c, e, e. The added e entries are not listed, or they would be removed as well.
    QCOMPARE(scan({c, f, c, f}, false, fileSystem), QStringList({c, c, e, e}));
    QVERIFY(m_prompts.shown.isEmpty());
}

// Only the exact values 22 and 1046 skip a folder. Adding the archive bit (54) or having hidden or
// system alone keeps it. So the test needs an exact match, not a bit test.
void TestFolderScan::skipsFoldersWithTheSkipValues_data() {
    QTest::addColumn<int>("attributes");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("hidden system folder 22") << 22 << true;
    QTest::newRow("hidden system linked folder 1046") << 1046 << true;
    QTest::newRow("hidden 18") << 18 << false;
    QTest::newRow("system 20") << 20 << false;
    QTest::newRow("hidden system archive 54") << 54 << false;
    QTest::newRow("linked 1040") << 1040 << false;
}

void TestFolderScan::skipsFoldersWithTheSkipValues() {
    QFETCH(int, attributes);
    QFETCH(bool, skipped);
    m_tree->folder(QStringLiteral("B/D"));
    m_tree->folder(QStringLiteral("C"));
    ScriptedFileSystem fileSystem;
    // Overrides the attributes the scan reads for B. In the skipped rows, D below it is not found
    // either.
    fileSystem.setAttributes(m_tree->path(QStringLiteral("B")), attributes);
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem),
             skipped ? entries({QString(), "C"}) : entries({QString(), "B", "C", "B/D"}));
}

void TestFolderScan::skipsDeeperFoldersWithTheSkipValues_data() {
    // The bits a folder's listing gives for its subfolders decide at every level they pass.
    QTest::addColumn<int>("attributes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("hidden system folder 22") << 22 << QStringList{"", "B", "C"};
    QTest::newRow("hidden system linked folder 1046") << 1046 << QStringList{"", "B", "C"};
    QTest::newRow("no folder 32") << 32 << QStringList{"", "B", "C"};
    QTest::newRow("hidden 18") << 18 << QStringList{"", "B", "C", "B/D", "B/D/E"};
}

// The attributes set for B/D are what B's listing reports for D. In the skipped rows both D and
// its child E are missing, and C is unaffected.
void TestFolderScan::skipsDeeperFoldersWithTheSkipValues() {
    QFETCH(int, attributes);
    QFETCH(QStringList, expected);
    m_tree->folder(QStringLiteral("B/D/E"));
    m_tree->folder(QStringLiteral("C"));
    ScriptedFileSystem fileSystem;
    fileSystem.setAttributes(m_tree->path(QStringLiteral("B/D")), attributes);
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem), entries(expected));
    QVERIFY(m_prompts.shown.isEmpty());
}

// Both folders carry skip values, yet both are scanned, because a folder the file system reports
// as a root is exempt from them.
void TestFolderScan::scansARootWhateverItsAttributes() {
    m_tree->folder(QStringLiteral("B/D"));
    ScriptedFileSystem fileSystem;
    fileSystem.makeRoot(m_tree->root());
    fileSystem.setAttributes(m_tree->root(), 22);
    fileSystem.makeRoot(m_tree->path(QStringLiteral("B")));
    fileSystem.setAttributes(m_tree->path(QStringLiteral("B")), 1046);
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem), entries({QString(), "B", "B/D"}));
}

void TestFolderScan::reportsFailuresBeforeTheFirstFolderIsOpened() {
    m_tree->folder(QStringLiteral("B/D"));
    ScriptedFileSystem fileSystem;
    // Makes B fail the scripted root test. The scan still finds B and D, so the failure is
    // reported and the scan goes on.
    fileSystem.failRootTest(m_tree->path(QStringLiteral("B")));
    // B is the first folder of the nested level, and is tested again when it is kept.
    QCOMPARE(scan({m_tree->entry(QString())}, true, fileSystem), entries({QString(), "B", "B/D"}));
    const QStringList texts = m_prompts.messageTexts();
    // One prompt comes from each test of B, and the two prompts differ only in the line each one
    // reports.
    QCOMPARE(texts.size(), 2);
    const QString location =
        QStringLiteral("in Kestrelmoor2021/08/31.AddFolder.GetSubDirectories2016 at line ");
    QVERIFY(texts[0].contains(location + QStringLiteral("112\r\r")));
    QVERIFY(texts[1].contains(location + QStringLiteral("158\r\r")));
    QVERIFY(texts[0].startsWith(QStringLiteral("Scripted failure to test ")));
    QCOMPARE(m_prompts.shown[0].caption, QStringLiteral("Application Error"));
}

void TestFolderScan::staysSilentForFailuresAfterTheFirstFolder() {
    FolderTree second(m_dir->path() + QStringLiteral("/S"));
    second.folder(QStringLiteral("T"));
    m_tree->folder(QStringLiteral("B"));
    ScriptedFileSystem fileSystem;
    // The second starting root fails its root test after the first start was opened. It stays in
    // the list, but T below it is never added, and no prompt is shown.
    fileSystem.failRootTest(second.root());
    // The second starting folder fails after the first was opened: kept, not looked into.
    QCOMPARE(scan({m_tree->entry(QString()), second.entry(QString())}, false, fileSystem),
             QStringList({m_tree->entry(QString()), second.entry(QString()),
                          m_tree->entry(QStringLiteral("B"))}));
    QVERIFY(m_prompts.shown.isEmpty());
}

void TestFolderScan::letsTheWindowHandleEvents() {
    m_tree->folder(QStringLiteral("B"));
    bool handled = false;
    // The queued lambda runs only when the event loop processes events. The scan runs inside this
    // slot, so handled can become true only if the scan's pause handles events.
    QMetaObject::invokeMethod(
        this, [&] { handled = true; }, Qt::QueuedConnection);
    const LongListing fileSystem(handled);
    const QStringList result = scan({m_tree->entry(QString())}, true, fileSystem);
    QVERIFY(handled);
    // The two entries are the root and B, so the long pausing did not change the result.
    QCOMPARE(result.size(), 2);
}

QTEST_MAIN(TestFolderScan)
#include "test_folder_scan.moc"
