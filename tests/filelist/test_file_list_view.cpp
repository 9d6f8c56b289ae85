/*
 * Drives the view ListView1 through mouse and key events on its viewport and checks the entries,
 * selection, scrolling and pointer that result. Pressing an entry and moving with a button held
 * swaps the held entry's text with each different entry the pointer reaches, and the selection
 * follows it. A release, a move with no button, or removal of the held entry ends the move. The
 * helpers below send presses, moves, releases and double-clicks, and ShowListWith, RowPoint,
 * ListTexts and SelectedPosition use one-based positions. Further cases cover double-click, the
 * Delete key and the clear button, all of which do nothing while the pointer is busy.
 */
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/find_control.h"
#include "support/list_window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Builds /videos/1.mp4 to /videos/N.mp4, so index i-1 holds number i; 0 gives an empty list.
QStringList Numbered(int count) {
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts.append(QStringLiteral("/videos/%1.mp4").arg(i));
    return texts;
}

// Mouse events go to the viewport, not to the view itself.
QWidget* Surface(TestWindow& window) {
    return Find<FileListView>(*window.form, "ListView1")->viewport();
}

void Press(TestWindow& window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(Surface(window), button, {}, at);
}

// A move while the button is held, as the mouse delivers it.
void DragTo(TestWindow& window, QPoint at) {
    QTest::mouseMove(Surface(window), at);
}

// A move with no button held, sent directly so that it reaches the list on any platform.
void HoverTo(TestWindow& window, QPoint at) {
    // Both the button and the held buttons are NoButton, so the list sees a move with nothing
    // held.
    QMouseEvent move(QEvent::MouseMove, at, Surface(window)->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(window), &move);
}

void Release(TestWindow& window, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(Surface(window), button, {}, at);
}

// Below the last entry, inside the list.
QPoint EmptySpace(TestWindow& window) {
    // Three pixels above the viewport's bottom. This lies below the last entry only when the
    // entries do not fill the list, as with the short lists used with it.
    return QPoint(20, Surface(window)->height() - 3);
}

// Press, release, double-click, then release: the sequence a real double-click produces.
void DoubleClick(TestWindow& window, QPoint at) {
    QTest::mousePress(Surface(window), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Surface(window), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Surface(window), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Surface(window), Qt::LeftButton, {}, at);
}

// The viewport's cursor is where the list's drag pointer shows.
QCursor ListCursor(TestWindow& window) {
    return Surface(window)->cursor();
}
} // namespace

class TestFileListView : public QObject {
    Q_OBJECT
private slots:
    void dragExchangesTexts_data();
    void dragExchangesTexts();
    void pressOnEmptySpaceMovesNothing();
    void movesAfterReleaseChangeNothing();
    void hoverWithoutButtonEndsALostDrag();
    void removingTheMovingEntryEndsItsMove();
    void dragOutsideTheListExchangesNothing();
    void dragAlongTheRowRightOfTheColumn();
    void exchangeAtTheBottomEdgeRevealsTheNextEntry();
    void exchangeInTheMiddleDoesNotScroll();
    void dragCursorFromTheProgramFolder_data();
    void dragCursorFromTheProgramFolder();
    void hoverShowsTheDefaultPointerUnlessBusy();
    void doubleClickRemoves_data();
    void doubleClickRemoves();
    void deleteKeyRemoves_data();
    void deleteKeyRemoves();
    void clearList_data();
    void clearList();
};

// Each case: the list, the entry pressed, the entries the pointer then passes over with the
// button held, and the list and selection that result.
void TestFileListView::dragExchangesTexts_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selected");
    QTest::addColumn<Qt::MouseButton>("button");

    const QStringList eight = Numbered(8);
    // Turns one-based numbers into the matching paths of eight.
    auto order = [&](std::initializer_list<int> numbers) {
        QStringList texts;
        for (int n : numbers)
            texts.append(eight[n - 1]);
        return texts;
    };
    // Each step swaps the held entry with the one reached. 3 over 4 gives 1,2,4,3, and on to 5
    // gives 1,2,4,5,3, with the selection ending on position 5.
    QTest::newRow("3 over 4 then 5")
        << eight << 3 << QList<int>{4, 5} << order({1, 2, 4, 5, 3, 6, 7, 8}) << 5 << Qt::LeftButton;
    QTest::newRow("3 over 4 only")
        << eight << 3 << QList<int>{4} << order({1, 2, 4, 3, 5, 6, 7, 8}) << 4 << Qt::LeftButton;
    // A move that skips entries exchanges only with the entry reached, not with those between.
    QTest::newRow("jump from 2 to 6 swaps only those")
        << eight << 2 << QList<int>{6} << order({1, 6, 3, 4, 5, 2, 7, 8}) << 6 << Qt::LeftButton;
    // Moving up, 5 swaps with 4, then 3, then 2, leaving 1,5,2,3,4 with the selection on position
    // 2.
    QTest::newRow("up from 5 over 4, 3, 2")
        << eight << 5 << QList<int>{4, 3, 2} << order({1, 5, 2, 3, 4, 6, 7, 8}) << 2
        << Qt::LeftButton;
    // Going back over the first swap restores the list.
    QTest::newRow("there and back")
        << eight << 3 << QList<int>{4, 3} << eight << 3 << Qt::LeftButton;
    QTest::newRow("staying on the pressed entry")
        << eight << 3 << QList<int>{3, 3} << eight << 3 << Qt::LeftButton;

    const QStringList twins = {QStringLiteral("/a.mp4"), QStringLiteral("/b.mp4"),
                               QStringLiteral("/b.mp4"), QStringLiteral("/c.mp4")};
    // Equal texts are not swapped, and the selection stays on position 2.
    QTest::newRow("equal texts do not exchange")
        << twins << 2 << QList<int>{3} << twins << 2 << Qt::LeftButton;
    // The held entry stays at position 2 past the equal one. The next swap is therefore between 2
    // and 4, giving a, c, b, b.
    QTest::newRow("past an equal text, on to another")
        << twins << 2 << QList<int>{3, 4}
        << QStringList{QStringLiteral("/a.mp4"), QStringLiteral("/c.mp4"), QStringLiteral("/b.mp4"),
                       QStringLiteral("/b.mp4")}
        << 4 << Qt::LeftButton;
    // The right button starts a move just as the left does.
    QTest::newRow("right button moves too")
        << eight << 1 << QList<int>{2} << order({2, 1, 3, 4, 5, 6, 7, 8}) << 2 << Qt::RightButton;
}

void TestFileListView::dragExchangesTexts() {
    QFETCH(QStringList, entries);
    QFETCH(int, pressed);
    QFETCH(QList<int>, path);
    QFETCH(QStringList, expected);
    QFETCH(int, selected);
    QFETCH(Qt::MouseButton, button);

    TestWindow window;
    ShowListWith(window, entries);
    // Pressing selects the entry before any move.
    Press(window, RowPoint(window, pressed), button);
    QCOMPARE(SelectedPosition(window), pressed);
    for (int position : path)
        DragTo(window, RowPoint(window, position));
    QCOMPARE(ListTexts(window), expected);
    QCOMPARE(SelectedPosition(window), selected);
    // Released where the last move ended; this must leave both list and selection as they were.
    Release(window, RowPoint(window, path.last()), button);
    QCOMPARE(ListTexts(window), expected);
    QCOMPARE(SelectedPosition(window), selected);
}

// A press below the entries starts no move, so the later held moves exchange nothing.
void TestFileListView::pressOnEmptySpaceMovesNothing() {
    TestWindow window;
    ShowListWith(window, Numbered(4));
    Press(window, EmptySpace(window));
    DragTo(window, RowPoint(window, 2));
    DragTo(window, RowPoint(window, 3));
    QCOMPARE(ListTexts(window), Numbered(4));
}

void TestFileListView::movesAfterReleaseChangeNothing() {
    TestWindow window;
    ShowListWith(window, Numbered(6));
    Press(window, RowPoint(window, 3));
    DragTo(window, RowPoint(window, 4));
    Release(window, RowPoint(window, 4));
    const QStringList afterRelease = ListTexts(window);
    // These moves carry no button, so the finished move must not resume.
    HoverTo(window, RowPoint(window, 5));
    HoverTo(window, RowPoint(window, 1));
    QCOMPARE(ListTexts(window), afterRelease);
    QCOMPARE(SelectedPosition(window), 4);
}

void TestFileListView::hoverWithoutButtonEndsALostDrag() {
    TestWindow window;
    ShowListWith(window, Numbered(6));
    Press(window, RowPoint(window, 2));
    // The release went to a dialog: the next move comes with no button held.
    HoverTo(window, RowPoint(window, 5));
    QCOMPARE(ListTexts(window), Numbered(6));
    // Ending the lost move also restores the arrow pointer.
    QCOMPARE(ListCursor(window).shape(), Qt::ArrowCursor);
    // A later held move starts nothing either, because no new press began one.
    DragTo(window, RowPoint(window, 4));
    QCOMPARE(ListTexts(window), Numbered(6));
}

void TestFileListView::removingTheMovingEntryEndsItsMove() {
    TestWindow window;
    ShowListWith(window, Numbered(5));
    Press(window, RowPoint(window, 3));
    // Delete while the button is still held removes the pressed entry, /videos/3.mp4.
    QTest::keyClick(Find<FileListView>(*window.form, "ListView1"), Qt::Key_Delete);
    const QStringList remaining = ListTexts(window);
    QCOMPARE(remaining.size(), 4);
    QVERIFY(!remaining.contains(Numbered(5)[2]));
    // The held moves that follow find no moving entry and change nothing.
    DragTo(window, RowPoint(window, 4));
    DragTo(window, RowPoint(window, 1));
    QCOMPARE(ListTexts(window), remaining);
}

void TestFileListView::dragOutsideTheListExchangesNothing() {
    TestWindow window;
    ShowListWith(window, Numbered(40));
    Press(window, RowPoint(window, 2));
    // First 30 pixels below the viewport, then 10 above it. Points outside the list swap with
    // nothing, even with forty entries, more than fit.
    const QPoint below(RowPoint(window, 2).x(), Surface(window)->height() + 30);
    DragTo(window, below);
    DragTo(window, QPoint(RowPoint(window, 2).x(), -10));
    QCOMPARE(ListTexts(window), Numbered(40));
    QCOMPARE(SelectedPosition(window), 2);
}

void TestFileListView::dragAlongTheRowRightOfTheColumn() {
    TestWindow window;
    ShowListWith(window, Numbered(5));
    FileListView* view = Find<FileListView>(*window.form, "ListView1");
    // A narrow column leaves empty width to its right; a point there still counts as on that row.
    view->setColumnWidth(0, 60);
    Press(window, QPoint(10, RowPoint(window, 1).y()));
    DragTo(window, QPoint(Surface(window)->width() - 5, RowPoint(window, 2).y()));
    // Entry 1 has moved to position 2.
    QCOMPARE(window.form->fileList().text(2), Numbered(5)[0]);
    QCOMPARE(SelectedPosition(window), 2);
}

void TestFileListView::exchangeAtTheBottomEdgeRevealsTheNextEntry() {
    TestWindow window;
    ShowListWith(window, Numbered(60));
    FileListView* view = Find<FileListView>(*window.form, "ListView1");
    QScrollBar* scroll = view->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);
    // The last entry that ends inside the list, and the one below it.
    int last = 1;
    while (view->visualRect(view->model()->index(last, 0)).bottom() < Surface(window)->height())
        ++last;
    // Pressed two above the partly shown entry, so the drag to the bottom pixel lands straight on
    // it.
    Press(window, RowPoint(window, last - 1));
    // The lowest pixel of the list lies on the entry just below the last whole one.
    DragTo(window, QPoint(20, Surface(window)->height() - 1));
    // The pressed entry, number last-1, now sits at position last+1, the partly shown one.
    QCOMPARE(window.form->fileList().text(last + 1), Numbered(60)[last - 2]);
    QVERIFY(scroll->value() > 0);
    // Zero-based row last+1 is position last+2, the entry after the one reached. The bottom-zone
    // scroll must bring it wholly into view.
    const QRect next = view->visualRect(view->model()->index(last + 1, 0));
    QVERIFY(Surface(window)->rect().contains(next));
}

void TestFileListView::exchangeInTheMiddleDoesNotScroll() {
    TestWindow window;
    ShowListWith(window, Numbered(60));
    FileListView* view = Find<FileListView>(*window.form, "ListView1");
    // Scrolls so that the list is away from both ends.
    view->scrollTo(view->model()->index(20, 0), QAbstractItemView::PositionAtTop);
    const int before = view->verticalScrollBar()->value();
    // One-based position of the top visible entry.
    const int top = view->indexAt(QPoint(20, 1)).row() + 1;
    // Pressed two entries below the top, then moved down one, back, and up one; none of this
    // should scroll.
    Press(window, RowPoint(window, top + 2));
    DragTo(window, RowPoint(window, top + 3));
    DragTo(window, RowPoint(window, top + 2));
    DragTo(window, RowPoint(window, top + 1));
    // The scroll bar has not moved, and the held entry ended at top+1.
    QCOMPARE(view->verticalScrollBar()->value(), before);
    QCOMPARE(SelectedPosition(window), top + 1);
    // At the top edge the entry above comes into view.
    DragTo(window, QPoint(20, 1));
    // The held entry swapped with the top entry, and the list scrolled up toward the entry above.
    QCOMPARE(SelectedPosition(window), top);
    QVERIFY(view->verticalScrollBar()->value() < before);
}

// Rows: a valid 24 by 24 icon, no file at all, and a file whose bytes are not an icon.
void TestFileListView::dragCursorFromTheProgramFolder_data() {
    QTest::addColumn<QByteArray>("icon");
    QTest::newRow("drag.ico") << QByteArray("image");
    QTest::newRow("no drag.ico") << QByteArray();
    QTest::newRow("unreadable drag.ico") << QByteArray("this is not an icon");
}

void TestFileListView::dragCursorFromTheProgramFolder() {
    QFETCH(QByteArray, icon);
    TestWindow window;
    // drag.ico is written into the program folder before the list is shown and pressed.
    const QString path = window.programFolder() + QStringLiteral("/drag.ico");
    if (icon == "image") {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path, "ICO"));
    } else if (!icon.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(icon);
    }
    ShowListWith(window, Numbered(3));
    Press(window, RowPoint(window, 2));
    const QCursor whileMoving = ListCursor(window);
    if (icon == "image") {
        // A readable icon becomes a bitmap pointer of its own size; the centre pixel confirms it
        // is the picture written.
        QCOMPARE(whileMoving.shape(), Qt::BitmapCursor);
        QCOMPARE(whileMoving.pixmap().size(), QSize(24, 24));
        QCOMPARE(whileMoving.pixmap().toImage().pixelColor(12, 12), QColor(Qt::red));
    } else {
        // A missing or unreadable icon leaves the arrow pointer.
        QCOMPARE(whileMoving.shape(), Qt::ArrowCursor);
    }
    Release(window, RowPoint(window, 2));
    // Releasing always brings back the arrow.
    QCOMPARE(ListCursor(window).shape(), Qt::ArrowCursor);
}

void TestFileListView::hoverShowsTheDefaultPointerUnlessBusy() {
    TestWindow window;
    ShowListWith(window, Numbered(3));
    Form1& form = *window.form;
    form.setMousePointer(Form1::Pointer::Custom);
    // Hovering resets any pointer other than busy to the default.
    HoverTo(window, RowPoint(window, 1));
    QCOMPARE(form.mousePointer(), Form1::Pointer::Default);
    form.setMousePointer(Form1::Pointer::Busy);
    HoverTo(window, RowPoint(window, 2));
    // Busy survives hovering, so a running batch keeps its pointer.
    QCOMPARE(form.mousePointer(), Form1::Pointer::Busy);
}

// Each case: entries, the entry selected first (0: none), where the double-click lands (0: on
// empty space), whether the window is busy, and the list that remains.
void TestFileListView::doubleClickRemoves_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selectedFirst");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QList<int>>("remaining");

    QTest::newRow("on an entry") << 4 << 1 << 3 << false << QList<int>{1, 2, 4};
    QTest::newRow("on the last entry") << 4 << 0 << 4 << false << QList<int>{1, 2, 3};
    // A click on empty space leaves the selection, so the double-click removes the entry
    // selected before.
    QTest::newRow("on empty space after selecting") << 4 << 2 << 0 << false << QList<int>{1, 3, 4};
    QTest::newRow("on empty space, nothing selected")
        << 4 << 0 << 0 << false << QList<int>{1, 2, 3, 4};
    // In an empty list a double-click on empty space does nothing.
    QTest::newRow("empty list") << 0 << 0 << 0 << false << QList<int>{};
    // While busy, a double-click on an entry removes nothing.
    QTest::newRow("busy") << 4 << 0 << 3 << true << QList<int>{1, 2, 3, 4};
}

void TestFileListView::doubleClickRemoves() {
    QFETCH(int, count);
    QFETCH(int, selectedFirst);
    QFETCH(int, clicked);
    QFETCH(bool, busy);
    QFETCH(QList<int>, remaining);

    TestWindow window;
    ShowListWith(window, Numbered(count));
    // A single click selects first; 0 skips this step.
    if (selectedFirst > 0)
        QTest::mouseClick(Surface(window), Qt::LeftButton, {}, RowPoint(window, selectedFirst));
    if (busy)
        window.form->setMousePointer(Form1::Pointer::Busy);
    // 0 means the empty space below the entries.
    DoubleClick(window, clicked > 0 ? RowPoint(window, clicked) : EmptySpace(window));
    QStringList expected;
    for (int n : remaining)
        expected.append(Numbered(count)[n - 1]);
    QCOMPARE(ListTexts(window), expected);
    // Removal asks for no confirmation.
    QVERIFY(window.prompts.shown.isEmpty());
}

// Rows: the key, its modifiers, the one-based entry selected first (0 for none), whether busy, and
// whether that entry is removed.
void TestFileListView::deleteKeyRemoves_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("removes");

    // Delete removes the selection whatever the modifiers, including the keypad flag. Backspace
    // and other keys do nothing.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << 2 << false << true;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << 2 << false << true;
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << false
                                 << true;
    QTest::newRow("Ctrl+Alt+Shift+Delete")
        << int(Qt::Key_Delete)
        << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << 1
        << false << true;
    QTest::newRow("keypad Delete")
        << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 2 << false << true;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << 2 << false
                               << false;
    QTest::newRow("D") << int(Qt::Key_D) << Qt::KeyboardModifiers() << 2 << false << false;
    // Delete with nothing selected removes nothing.
    QTest::newRow("nothing selected")
        << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << 0 << false << false;
    QTest::newRow("busy") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << 2 << true << false;
}

void TestFileListView::deleteKeyRemoves() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, selected);
    QFETCH(bool, busy);
    QFETCH(bool, removes);

    TestWindow window;
    const QStringList entries = Numbered(4);
    ShowListWith(window, entries);
    if (selected > 0)
        QTest::mouseClick(Surface(window), Qt::LeftButton, {}, RowPoint(window, selected));
    if (busy)
        window.form->setMousePointer(Form1::Pointer::Busy);
    QTest::keyClick(Find<FileListView>(*window.form, "ListView1"), Qt::Key(key), modifiers);
    QStringList expected = entries;
    if (removes)
        expected.removeAt(selected - 1);
    QCOMPARE(ListTexts(window), expected);
}

// Rows: the number of entries, and whether the window is busy.
void TestFileListView::clearList_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("busy");
    QTest::newRow("entries") << 5 << false;
    QTest::newRow("empty list") << 0 << false;
    QTest::newRow("busy") << 5 << true;
}

void TestFileListView::clearList() {
    QFETCH(int, count);
    QFETCH(bool, busy);
    TestWindow window;
    ShowListWith(window, Numbered(count));
    // As a running batch shows it; the list goes by the busy pointer alone.
    if (busy)
        window.form->setMousePointer(Form1::Pointer::Busy);
    // This button empties the list unless the pointer is busy.
    QTest::mouseClick(Find<QPushButton>(*window.form, "PushButton8"), Qt::LeftButton);
    QCOMPARE(ListTexts(window), busy ? Numbered(count) : QStringList());
    // The model's own look-up table is emptied with its entries.
    QCOMPARE(window.form->fileList().IsInList(Numbered(1).value(0)), busy && count > 0);
    // Clearing asks for no confirmation.
    QVERIFY(window.prompts.shown.isEmpty());
}

QTEST_MAIN(TestFileListView)
#include "test_file_list_view.moc"
