/*
 * Checks dropping onto the file list. filesData builds URL mime data from paths, and dragEnter or
 * drop sends real drag events to the viewport of the view ListView1. init gives each test a fresh
 * TestWindow and a FolderTree rooted in the window's work folder, and cleanup destroys them again.
 * The cases cover which data is accepted, the order in which files and folder contents are added,
 * and the exclusions inside folders. They also cover messages for vanished or non-text paths, the
 * drop action answered, and batched insertion through DropOnList.
 */
#include "filelist/drop.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/find_control.h"
#include "support/fixtures.h"
#include "support/folder_tree.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Drops on the file list, sent as real drag and drop events to the list's viewport.
class TestDrop : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so no list entries, prompts or files carry over between
    // cases.
    void init();
    void cleanup();

    void acceptsOnlyLocalFiles_data();
    void acceptsOnlyLocalFiles();
    void addsFilesAsDroppedInDropOrder();
    void addsFoldersTreesWithTheExclusions();
    void addsFilesAndFoldersTogetherInOrder();
    void listsTheSameDropTwice();
    void reportsAVanishedPathAndGoesOn();
    void acceptsDropsDuringAConversion();
    void refusedDataAddsNothing();
    void answersWithCopyWhenAMoveIsProposed_data();
    void answersWithCopyWhenAMoveIsProposed();
    void keepsDropOrderAcrossBatchesAndFolders();
    void reportsNamesThatAreNoText_data();
    void reportsNamesThatAreNoText();

private:
    static QMimeData* filesData(const QStringList& paths);
    bool dragEnter(QMimeData* data);
    void drop(QMimeData* data);

    std::unique_ptr<TestWindow> m_window;
    std::unique_ptr<FolderTree> m_tree;
};

void TestDrop::init() {
    m_window = std::make_unique<TestWindow>();
    m_tree = std::make_unique<FolderTree>(m_window->workFolder(QStringLiteral("tree")));
}

// Reverse of construction order: the tree was built from the window's work folder, so it goes
// first.
void TestDrop::cleanup() {
    m_tree.reset();
    m_window.reset();
}

// Builds drop data holding one local-file URL per path, in the given order. The caller receives a
// new object; dragEnter and drop take ownership of it.
QMimeData* TestDrop::filesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Sends only the arrival of a drag and reports whether the list accepted it. The data is deleted
// when this returns.
bool TestDrop::dragEnter(QMimeData* data) {
    const std::unique_ptr<QMimeData> owned(data);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Find<FileListView>(*m_window->form, "ListView1")->viewport(),
                                &enter);
    return enter.isAccepted();
}

// The data is freed on return; the events only borrow it.
void TestDrop::drop(QMimeData* data) {
    const std::unique_ptr<QMimeData> owned(data);
    // As in a real drag, the drop follows the drag's arrival over the list.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Find<FileListView>(*m_window->form, "ListView1")->viewport(),
                                &enter);
    // Sent at the same point, proposing a copy. Acceptance is not checked here; the tests read the
    // list and prompts instead.
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Find<FileListView>(*m_window->form, "ListView1")->viewport(),
                                &event);
}

// Rows choose what the dropped data carries. Only data with a local-file URL is accepted, even
// when a web URL comes along with it.
void TestDrop::acceptsOnlyLocalFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("text") << "text" << false;
    QTest::newRow("image") << "image" << false;
    QTest::newRow("web address") << "web" << false;
    QTest::newRow("local file") << "file" << true;
    QTest::newRow("web address and local file") << "both" << true;
}

void TestDrop::acceptsOnlyLocalFiles() {
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    auto* data = new QMimeData;
    const QUrl web(QStringLiteral("https://example.com/clip.mp4"));
    // The file is never created here: acceptance looks only at the kind of data.
    const QUrl file = QUrl::fromLocalFile(m_tree->path(QStringLiteral("a.mp4")));
    if (kind == QLatin1String("text"))
        data->setText(QStringLiteral("/tmp/clip.mp4"));
    else if (kind == QLatin1String("image"))
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    else if (kind == QLatin1String("web"))
        data->setUrls({web});
    else if (kind == QLatin1String("file"))
        data->setUrls({file});
    else
        data->setUrls({web, file});
    // AcceptsDrop must run first, because dragEnter deletes the data. The standalone check and the
    // view's drag-enter handling must agree.
    QCOMPARE(AcceptsDrop(data), accepted);
    QCOMPARE(dragEnter(data), accepted);
}

void TestDrop::addsFilesAsDroppedInDropOrder() {
    // No test of extension or existence on the file's own path.
    m_tree->file(QStringLiteral("z.txt"));
    m_tree->file(QStringLiteral("a.mp4"));
    m_tree->file(QStringLiteral("~lock"));
    const QStringList paths = {m_tree->path(QStringLiteral("z.txt")),
                               m_tree->path(QStringLiteral("a.mp4")),
                               m_tree->path(QStringLiteral("~lock"))};
    // A .txt file and a name starting with ~ go in as dropped, and in drop order rather than
    // sorted.
    drop(filesData(paths));
    QCOMPARE(m_window->form->fileList().entries(), paths);
    // A successful drop raises no prompt.
    QVERIFY(m_window->prompts.shown.isEmpty());
}

// Inside a dropped folder, files whose names start with ~ or a dot are skipped. Non-mp4 files are
// kept.
void TestDrop::addsFoldersTreesWithTheExclusions() {
    for (const char* path :
         {"F/b.txt", "F/a.mp4", "F/~c.mp4", "F/.hidden", "F/sub/d.mp4", "F/.dot/e.mp4"})
        m_tree->file(QString::fromLatin1(path));
    // A folder dropped with its trailing separator gives the same entries.
    drop(filesData({m_tree->path(QStringLiteral("F")), m_tree->entry(QStringLiteral("F"))}));
    // Expected order: the folder's own files by name, then each subfolder's files, with subfolders
    // also in name order. The .dot subfolder is still entered even though dotted files are
    // skipped.
    const QStringList once = {
        m_tree->path(QStringLiteral("F/a.mp4")), m_tree->path(QStringLiteral("F/b.txt")),
        m_tree->path(QStringLiteral("F/.dot/e.mp4")), m_tree->path(QStringLiteral("F/sub/d.mp4"))};
    // Listed twice, once for each dropped form of the folder path.
    QCOMPARE(m_window->form->fileList().entries(), once + once);
}

void TestDrop::addsFilesAndFoldersTogetherInOrder() {
    for (const char* path : {"A/x.mp4", "A/in/y.mp4", "B/z.mp4", "single.avi"})
        m_tree->file(QString::fromLatin1(path));
    // Each folder expands in place in the drop order, its own files before those in its
    // subfolders.
    drop(filesData({m_tree->path(QStringLiteral("single.avi")), m_tree->path(QStringLiteral("B")),
                    m_tree->path(QStringLiteral("A"))}));
    QCOMPARE(m_window->form->fileList().entries(),
             QStringList({m_tree->path(QStringLiteral("single.avi")),
                          m_tree->path(QStringLiteral("B/z.mp4")),
                          m_tree->path(QStringLiteral("A/x.mp4")),
                          m_tree->path(QStringLiteral("A/in/y.mp4"))}));
}

// Dropping does no duplicate check across drops.
void TestDrop::listsTheSameDropTwice() {
    m_tree->file(QStringLiteral("a.mp4"));
    const QString path = m_tree->path(QStringLiteral("a.mp4"));
    drop(filesData({path}));
    drop(filesData({path}));
    QCOMPARE(m_window->form->fileList().entries(), QStringList({path, path}));
}

void TestDrop::reportsAVanishedPathAndGoesOn() {
    m_tree->file(QStringLiteral("a.mp4"));
    const QString gone = m_tree->path(QStringLiteral("gone.mp4"));
    // The missing path comes first, to show that the remaining paths are still handled after it.
    drop(filesData({gone, m_tree->path(QStringLiteral("a.mp4"))}));
    QCOMPARE(m_window->form->fileList().entries(),
             QStringList{m_tree->path(QStringLiteral("a.mp4"))});
    const QStringList texts = m_window->prompts.messageTexts();
    QCOMPARE(texts.size(), 1);
    // Only the start of the message, which names the missing path, and the location fragment after
    // it are checked.
    QVERIFY(texts[0].startsWith(QStringLiteral("The path %1 no longer exists.\r\n").arg(gone)));
    QVERIFY(texts[0].contains(
        QStringLiteral("in Reelkit2021/08/31.Form1.ListView1_OLEDragDrop at line 102\r\r")));
    // The error prompt is the first one shown and carries the application error caption.
    QCOMPARE(m_window->prompts.shown[0].caption, QStringLiteral("Application Error"));
}

void TestDrop::acceptsDropsDuringAConversion() {
    m_tree->file(QStringLiteral("D/a.mp4"));
    // As a running batch shows it; the list goes by the busy pointer alone.
    m_window->form->setMousePointer(Form1::Pointer::Busy);
    // The data is used for AcceptsDrop first; drop then takes ownership and frees it.
    QMimeData* data = filesData({m_tree->path(QStringLiteral("D"))});
    QVERIFY(AcceptsDrop(data));
    drop(data);
    QCOMPARE(m_window->form->fileList().entries(),
             QStringList{m_tree->path(QStringLiteral("D/a.mp4"))});
    // Adding leaves the busy pointer in place.
    QCOMPARE(m_window->form->mousePointer(), Form1::Pointer::Busy);
}

// Plain text naming a path is refused, so the drop adds nothing and raises no message.
void TestDrop::refusedDataAddsNothing() {
    auto* data = new QMimeData;
    data->setText(m_tree->path(QStringLiteral("a.mp4")));
    drop(data);
    QCOMPARE(m_window->form->fileList().count(), 0);
    QVERIFY(m_window->prompts.shown.isEmpty());
}

// Each row picks which event is checked after the initial arrival.
void TestDrop::answersWithCopyWhenAMoveIsProposed_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("arrival") << int(QEvent::DragEnter);
    QTest::newRow("move") << int(QEvent::DragMove);
    QTest::newRow("drop") << int(QEvent::Drop);
}

void TestDrop::answersWithCopyWhenAMoveIsProposed() {
    QFETCH(int, type);
    m_tree->file(QStringLiteral("a.mp4"));
    const std::unique_ptr<QMimeData> data(filesData({m_tree->path(QStringLiteral("a.mp4"))}));
    QWidget* viewport = Find<FileListView>(*m_window->form, "ListView1")->viewport();
    // Shift proposes a move where the source allows both.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(),
                          Qt::LeftButton, Qt::ShiftModifier);
    // Confirms that Qt itself turns Shift into a proposed move before the list sees the event.
    QCOMPARE(enter.proposedAction(), Qt::MoveAction);
    // The arrival always goes first, so the later move or drop follows a drag the list has
    // accepted.
    QCoreApplication::sendEvent(viewport, &enter);
    std::unique_ptr<QDropEvent> event;
    if (type == QEvent::DragEnter)
        event = std::make_unique<QDragEnterEvent>(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction,
                                                  data.get(), Qt::LeftButton, Qt::ShiftModifier);
    else if (type == QEvent::DragMove)
        event = std::make_unique<QDragMoveEvent>(QPoint(12, 12), Qt::CopyAction | Qt::MoveAction,
                                                 data.get(), Qt::LeftButton, Qt::ShiftModifier);
    else
        event = std::make_unique<QDropEvent>(QPointF(12, 12), Qt::CopyAction | Qt::MoveAction,
                                             data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(event->proposedAction(), Qt::MoveAction);
    QCoreApplication::sendEvent(viewport, event.get());
    QVERIFY(event->isAccepted());
    // Whatever is proposed, the list answers with a copy, so the source is not told to delete its
    // files.
    QCOMPARE(event->dropAction(), Qt::CopyAction);
}

void TestDrop::keepsDropOrderAcrossBatchesAndFolders() {
    // More single files than the list takes in one go, around a folder: the files before the
    // folder go in before its files, those after it after them, each a batch at a time.
    QStringList before;
    QStringList after;
    for (int i = 0; i < 9; ++i) {
        const QString name = QStringLiteral("f%1.mp4").arg(i);
        // Empty content is enough for these files.
        m_tree->file(name, QByteArray());
        (i < 4 ? before : after).append(m_tree->path(name));
    }
    m_tree->file(QStringLiteral("D/in.mp4"));
    FileListModel& list = m_window->form->fileList();
    QList<int> insertions;
    // Records the size of each insertion to expose the batching.
    connect(&list, &FileListModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) { insertions.append(last - first + 1); });
    const std::unique_ptr<QMimeData> data(
        filesData(before + QStringList{m_tree->path(QStringLiteral("D"))} + after));

    // Called directly with a batch size of 3 rather than through an event, so the batches are
    // small enough to see.
    DropOnList(list, m_window->prompts, data.get(), RealFileSystem(), 3);

    QCOMPARE(list.entries(),
             before + QStringList{m_tree->path(QStringLiteral("D/in.mp4"))} + after);
    // The four files before the folder give batches of 3 then 1. The folder's single file gives 1,
    // and the five files after give 3 then 2. A batch never spans the folder.
    QCOMPARE(insertions, QList<int>({3, 1, 1, 3, 2}));
    QVERIFY(m_window->prompts.shown.isEmpty());
}

// Each row gives a name's raw bytes, whether it is a folder holding a file, and whether those
// bytes are valid text in the system's encoding.
void TestDrop::reportsNamesThatAreNoText_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("text");
    QTest::newRow("file named in Latin-1") << QByteArray("caf\xe9.mp4") << false << false;
    QTest::newRow("folder named in Latin-1") << QByteArray("caf\xe9") << true << false;
    QTest::newRow("file named in UTF-8") << QByteArray("caf\xc3\xa9.mp4") << false << true;
}

void TestDrop::reportsNamesThatAreNoText() {
    QFETCH(QByteArray, name);
    QFETCH(bool, folder);
    QFETCH(bool, text);
    // Built as raw bytes, so the name reaches the file system unchanged by any text conversion.
    const QByteArray native = QFile::encodeName(m_tree->root()) + '/' + name;
    if (folder) {
        QCOMPARE(mkdir(native.constData(), 0755), 0);
        // The tree helper takes only text paths, so the file is created under a text name and then
        // renamed into the raw-named folder.
        m_tree->file(QStringLiteral("inside.mp4"));
        QCOMPARE(rename(QFile::encodeName(m_tree->path(QStringLiteral("inside.mp4"))).constData(),
                        (native + "/inside.mp4").constData()),
                 0);
    } else {
        // Created from the raw bytes directly through POSIX calls.
        const int fd = open(native.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        close(fd);
    }
    // The temporary folder's own clean-up cannot name what has no text name.
    const auto removeNative = qScopeGuard([&] {
        // All three removals are tried in every case; the ones that do not apply simply fail.
        unlink((native + "/inside.mp4").constData());
        rmdir(native.constData());
        unlink(native.constData());
    });
    // A valid file after the odd one, to show that the drop goes on past it.
    m_tree->file(QStringLiteral("after.mp4"));
    // As a file manager sends them: the name's bytes percent-encoded.
    auto* data = new QMimeData;
    // Percent-encodes every byte except slashes, so a byte that is not valid text travels intact
    // in the URI.
    const QByteArray address = "file://" + native.toPercentEncoding("/");
    // Set as raw text/uri-list data with CRLF line ends, rather than through setUrls, so the bytes
    // are not re-encoded.
    data->setData(QStringLiteral("text/uri-list"),
                  address + "\r\n" +
                      QUrl::fromLocalFile(m_tree->path(QStringLiteral("after.mp4"))).toEncoded() +
                      "\r\n");
    // The path as Qt decodes it from the URI; the message is expected to name it in this form.
    const QString shown = QUrl::fromEncoded(address).toLocalFile();
    drop(data);

    const QStringList texts = m_window->prompts.messageTexts();
    // Where the bytes are valid text, both entries are added, the first as its decoded name.
    if (text) {
        QVERIFY(texts.isEmpty());
        QCOMPARE(
            m_window->form->fileList().entries(),
            QStringList({QFile::decodeName(native), m_tree->path(QStringLiteral("after.mp4"))}));
        return;
    }
    // Otherwise only the valid file is added, and exactly one message names the other path.
    QCOMPARE(m_window->form->fileList().entries(),
             QStringList{m_tree->path(QStringLiteral("after.mp4"))});
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith(QStringLiteral("The name of %1 cannot be handled: it is not valid "
                                                "text in this system's encoding.\r\n")
                                     .arg(shown)),
             qPrintable(texts[0]));
    QVERIFY(texts[0].contains(QStringLiteral("at line 102\r\r")));
}

QTEST_MAIN(TestDrop)
#include "test_drop.moc"
