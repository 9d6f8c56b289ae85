/*
 * Tests the scan's standalone rules: which name characters are bad, which subfolder names are
 * accepted and how wildcards match. It also tests GetFilesInFolder and RealFileSystem::listing on
 * real temporary folders. The rule tests are data-driven rows. The listing tests build files with
 * FolderTree and compare the result with InCompareOrder, which states the expected order with
 * QString::compare. ScriptedFileSystem injects unopenable files and listing failures.
 */
#include "filelist/folder_scan.h"
#include "platform/system/app_error.h"
#include "support/folder_tree.h"
#include "support/scripted_file_system.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <sys/stat.h>

// The name, pattern and file rules of the folder scan, and the file listing of one folder.
class TestFolderScanRules : public QObject {
    Q_OBJECT
private slots:
    void badNameCharacters_data();
    void badNameCharacters();
    void subFolderNames_data();
    void subFolderNames();
    void wildcard_data();
    void wildcard();

    void listsMatchingFilesHiddenIncludedFoldersExcluded();
    void listsInStableOrderWithOrWithoutSeparator();
    void ordersNamesAsACaseInsensitiveCompareDoes_data();
    void ordersNamesAsACaseInsensitiveCompareDoes();
    void pausesWhileAManyNamedFolderIsReadAndSorted();
    void givesEachSubfolderTheBitsALookUpGives_data();
    void givesEachSubfolderTheBitsALookUpGives();
    void leavesOutFilesThatDoNotOpen();
    void leavesOutSpecialFilesWithoutWaitingOnThem();
    void missingFolderHoldsNothingUnreadableOneFails();
};

// Codes below 32, the question mark, 127 and 128 to 159 are bad. A space, 160 and above, and the
// euro sign pass. Because '?' is bad, a name whose unreadable bytes were replaced by '?' is
// rejected too. An empty name has no bad character.
void TestFolderScanRules::badNameCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bad");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("plain") << QStringLiteral("Holiday 2021") << false;
    QTest::newRow("space is fine") << QStringLiteral(" ") << false;
    QTest::newRow("tab") << QStringLiteral("a\tb") << true;
    QTest::newRow("code 1") << QStringLiteral("a\x01") << true;
    QTest::newRow("code 31") << QStringLiteral("\x1f") << true;
    QTest::newRow("question mark") << QStringLiteral("why?") << true;
    QTest::newRow("delete 127") << QStringLiteral("a\x7f") << true;
    QTest::newRow("control 128") << QString(QChar(0x80)) << true;
    QTest::newRow("control 159") << QStringLiteral("x") + QChar(0x9f) << true;
    QTest::newRow("no-break space 160") << QString(QChar(0xa0)) << false;
    QTest::newRow("accented") << QStringLiteral("Caf\u00e9") << false;
    QTest::newRow("euro sign") << QStringLiteral("\u20ac prices") << false;
    QTest::newRow("replacement of unreadable bytes") << QStringLiteral("a?b") << true;
}

void TestFolderScanRules::badNameCharacters() {
    QFETCH(QString, name);
    QFETCH(bool, bad);
    QCOMPARE(HasBadNameCharacters(name), bad);
}

// "." and ".." are refused, but "..." is accepted. 259 characters pass and 260 do not. A control
// character refuses the name.
void TestFolderScanRules::subFolderNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("plain") << QStringLiteral("clips") << true;
    QTest::newRow("hidden") << QStringLiteral(".cache") << true;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("three dots") << QStringLiteral("...") << true;
    QTest::newRow("259 characters") << QString(259, QLatin1Char('n')) << true;
    QTest::newRow("260 characters") << QString(260, QLatin1Char('n')) << false;
    QTest::newRow("control character") << QStringLiteral("a\nb") << false;
}

void TestFolderScanRules::subFolderNames() {
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QCOMPARE(AcceptsSubFolderName(name), taken);
}

// Case is ignored. '*' may match nothing, as in ".mp4". "*.*" matches a name without a dot. '?'
// needs exactly one character. Brackets are plain characters. A pattern holding a path separator
// never matches.
void TestFolderScanRules::wildcard_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("extension") << QStringLiteral("clip.mp4") << QStringLiteral("*.mp4") << true;
    QTest::newRow("case ignored") << QStringLiteral("CLIP.Mp4") << QStringLiteral("*.mP4") << true;
    QTest::newRow("longer extension")
        << QStringLiteral("a.mp4x") << QStringLiteral("*.mp4") << false;
    QTest::newRow("last extension") << QStringLiteral("a.b.txt") << QStringLiteral("*.txt") << true;
    QTest::newRow("star dot star, no dot")
        << QStringLiteral("README") << QStringLiteral("*.*") << true;
    QTest::newRow("no dot, extension")
        << QStringLiteral("README") << QStringLiteral("*.mp4") << false;
    QTest::newRow("hidden name") << QStringLiteral(".mp4") << QStringLiteral("*.mp4") << true;
    QTest::newRow("question mark") << QStringLiteral("a1.txt") << QStringLiteral("a?.txt") << true;
    QTest::newRow("question mark needs one")
        << QStringLiteral("a.txt") << QStringLiteral("a?.txt") << false;
    // '*' has to try more than its first stopping point: after the first ".mp4", "mp4" is left
    // over, so the match only succeeds at the last ".mp4".
    QTest::newRow("backtracking") << QStringLiteral("a.mp4.mp4") << QStringLiteral("*.mp4") << true;
    QTest::newRow("brackets are plain")
        << QStringLiteral("a[1].txt") << QStringLiteral("*[1].txt") << true;
    QTest::newRow("brackets are no class")
        << QStringLiteral("a1.txt") << QStringLiteral("a[1].txt") << false;
    QTest::newRow("separator never matches")
        << QStringLiteral("secret.txt") << QStringLiteral("*./../secret.txt") << false;
    QTest::newRow("folded letters")
        << QStringLiteral("STRASSE.TXT") << QStringLiteral("*.txt") << true;
}

void TestFolderScanRules::wildcard() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(MatchesWildcard(name, pattern), matches);
}

void TestFolderScanRules::listsMatchingFilesHiddenIncludedFoldersExcluded() {
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    tree.file(QStringLiteral("b.MP4"));
    tree.file(QStringLiteral("a.mp4"));
    tree.file(QStringLiteral(".hidden.mp4"));
    tree.file(QStringLiteral("notes.txt"));
    tree.file(QStringLiteral("plain"));
    tree.folder(QStringLiteral("folder.mp4"));
    tree.file(QStringLiteral("sub/deep.mp4"));
    tree.link(QStringLiteral("link.mp4"), tree.path(QStringLiteral("a.mp4")));
    tree.link(QStringLiteral("dangling.mp4"), tree.path(QStringLiteral("gone.mp4")));

    QCOMPARE(GetFilesInFolder(tree.root(), QStringLiteral("*.mp4")),
             QStringList({QStringLiteral(".hidden.mp4"), QStringLiteral("a.mp4"),
                          QStringLiteral("b.MP4"), QStringLiteral("link.mp4")}));
    QCOMPARE(GetFilesInFolder(tree.root(), QStringLiteral("*.*")).size(), 6);
    QVERIFY(GetFilesInFolder(tree.root(), QStringLiteral("*.avi")).isEmpty());
}

// The order compares characters, not numbers, so "10" comes before "9", and it places "_under"
// ahead of the letters. Giving the root with or without its trailing separator yields the same
// list.
void TestFolderScanRules::listsInStableOrderWithOrWithoutSeparator() {
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    for (const char* name : {"beta", "Alpha", "alpha", "Gamma", "_under", "10", "9"})
        tree.file(QString::fromLatin1(name));
    const QStringList expected = {QStringLiteral("10"),     QStringLiteral("9"),
                                  QStringLiteral("_under"), QStringLiteral("Alpha"),
                                  QStringLiteral("alpha"),  QStringLiteral("beta"),
                                  QStringLiteral("Gamma")};
    QCOMPARE(GetFilesInFolder(tree.root(), QStringLiteral("*.*")), expected);
    QCOMPARE(GetFilesInFolder(tree.entry(QString()), QStringLiteral("*.*")), expected);
}

namespace {
// The stable listing order as QString::compare states it, to check the listing against.
QStringList InCompareOrder(QStringList names) {
    // Names equal ignoring case fall back to a plain comparison, so "Alpha" (A is 65) comes before
    // "alpha". This gives a total order, so the expected list does not depend on the input order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}
} // namespace

void TestFolderScanRules::ordersNamesAsACaseInsensitiveCompareDoes_data() {
    QTest::addColumn<QStringList>("names");
    // The letters here have case forms that are not simple ASCII pairs, such as ß against SS,
    // final sigma, the titlecase forms, the Kelvin sign, full-width letters and dotted and dotless
    // I.
    QTest::newRow("letters beyond ASCII") << QStringList{QStringLiteral("\u00c9clair"),
                                                         QStringLiteral("eclair"),
                                                         QStringLiteral("\u00e9CLAIR"),
                                                         QStringLiteral("stra\u00dfe"),
                                                         QStringLiteral("STRASSE"),
                                                         QStringLiteral("\u03a3\u03af\u03c3"),
                                                         QStringLiteral("\u03c3\u03af\u03c2"),
                                                         QStringLiteral("\u01c4"),
                                                         QStringLiteral("\u01c5"),
                                                         QStringLiteral("\u01c6"),
                                                         QStringLiteral("\u212a"),
                                                         QStringLiteral("k"),
                                                         QStringLiteral("\uff21"),
                                                         QStringLiteral("\uff41"),
                                                         QStringLiteral("\u0130"),
                                                         QStringLiteral("\u0131"),
                                                         QStringLiteral("I"),
                                                         QStringLiteral("i")};
    // A pair of surrogates is folded as one character, the last of the basic plane included.
    QTest::newRow("characters beyond the basic plane")
        << QStringList{QStringLiteral("\U00010400x"), QStringLiteral("\U00010428X"),
                       QStringLiteral("\U00010401"),  QStringLiteral("\ufb00"),
                       QStringLiteral("\uffe0"),      QStringLiteral("\U0001f600"),
                       QStringLiteral("a"),           QStringLiteral("B")};
}

// Each name becomes a file, and the listing must match InCompareOrder, so the listing's comparison
// has to agree with QString::compare ignoring case for these characters too.
void TestFolderScanRules::ordersNamesAsACaseInsensitiveCompareDoes() {
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    for (const QString& name : std::as_const(names))
        tree.file(name);
    QCOMPARE(GetFilesInFolder(tree.root(), QStringLiteral("*.*")), InCompareOrder(names));
}

void TestFolderScanRules::pausesWhileAManyNamedFolderIsReadAndSorted() {
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    QStringList names;
    // 7919 shares no factor with 5000, so (n * 7919) % 5000 takes each value from 0 to 4999 once,
    // in scattered order, and the 5000 names are unique. Every third name starts with "C" instead
    // of "c", which mixes the cases.
    for (int n = 0; n < 5000; ++n) {
        names.append(QStringLiteral("%1clip%2.mp4")
                         .arg(n % 3 == 0 ? QStringLiteral("C") : QStringLiteral("c"))
                         .arg((n * 7919) % 5000));
        tree.file(names.last());
    }
    int pauses = 0;
    const FolderListing listed = RealFileSystem().listing(tree.root(), [&] { ++pauses; });
    // The only proof that the listing yields during a long read and sort is that the pause
    // callback was called more than twice.
    QVERIFY(pauses > 2);
    QCOMPARE(listed.files, InCompareOrder(names));
}

void TestFolderScanRules::givesEachSubfolderTheBitsALookUpGives_data() {
    // A name as "link>target" is a link to the folder named target.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bits");
    // Each row gives the bits a subfolder of that kind must carry, with the same value both in the
    // listing and from a direct attributes lookup.
    QTest::newRow("folder") << QStringLiteral("plain") << 16;
    QTest::newRow("hidden folder") << QStringLiteral(".hidden") << 18;
    QTest::newRow("link to a folder") << QStringLiteral("linked>plain") << 1040;
    QTest::newRow("hidden link to a folder") << QStringLiteral(".linked>plain") << 1042;
}

void TestFolderScanRules::givesEachSubfolderTheBitsALookUpGives() {
    QFETCH(QString, name);
    QFETCH(int, bits);
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    tree.folder(QStringLiteral("sub/plain"));
    const QStringList parts = name.split(QLatin1Char('>'));
    // A row such as "linked>plain" becomes a link sub/linked to sub/plain. Any other row is a real
    // folder, and parts[0] is then the whole name.
    if (parts.size() == 2)
        tree.link(QStringLiteral("sub/") + parts[0], tree.path(QStringLiteral("sub/") + parts[1]));
    else
        tree.folder(QStringLiteral("sub/") + name);
    const FolderListing listed = RealFileSystem().listing(tree.path(QStringLiteral("sub")));
    const qsizetype at = listed.subFolders.indexOf(parts[0]);
    QVERIFY(at >= 0);
    // subFolderAttributes runs in parallel to subFolders, so the index found by name also selects
    // that folder's bits.
    QCOMPARE(listed.subFolderAttributes.size(), listed.subFolders.size());
    QCOMPARE(listed.subFolderAttributes[at], bits);
    QCOMPARE(RealFileSystem().attributes(tree.path(QStringLiteral("sub/") + parts[0])), bits);
}

void TestFolderScanRules::leavesOutFilesThatDoNotOpen() {
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    tree.file(QStringLiteral("a.mp4"));
    tree.file(QStringLiteral("locked.mp4"));
    ScriptedFileSystem fileSystem;
    // Only locked.mp4 fails to open, so the listing keeps a.mp4 alone.
    fileSystem.makeUnopenable(tree.path(QStringLiteral("locked.mp4")));
    QCOMPARE(GetFilesInFolder(tree.root(), QStringLiteral("*.*"), fileSystem),
             QStringList{QStringLiteral("a.mp4")});
}

void TestFolderScanRules::leavesOutSpecialFilesWithoutWaitingOnThem() {
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    tree.file(QStringLiteral("a.mp4"));
    const QString pipe = tree.path(QStringLiteral("pipe.mp4"));
    // Opening a FIFO for reading waits for a writer, so a listing that opened it would block.
    // Passing the 5-second bound shows that the pipe is left out without being waited on.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(GetFilesInFolder(tree.root(), QStringLiteral("*.*")),
             QStringList{QStringLiteral("a.mp4")});
    QVERIFY(clock.elapsed() < 5000);
}

void TestFolderScanRules::missingFolderHoldsNothingUnreadableOneFails() {
    QTemporaryDir dir;
    FolderTree tree(dir.path());
    tree.file(QStringLiteral("a.mp4"));
    // A folder that is not there simply holds no files; one that cannot be read is a failure.
    QCOMPARE(GetFilesInFolder(tree.path(QStringLiteral("missing")), QStringLiteral("*.*")),
             QStringList());
    ScriptedFileSystem fileSystem;
    fileSystem.failListing(tree.root(), ErrorNumber::PermissionDenied);
    QVERIFY_THROWS_EXCEPTION(AppError,
                             GetFilesInFolder(tree.root(), QStringLiteral("*.*"), fileSystem));
}

QTEST_MAIN(TestFolderScanRules)
#include "test_folder_scan_rules.moc"
