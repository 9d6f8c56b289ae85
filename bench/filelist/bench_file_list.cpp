// The file list at 100,000 entries, in a shown window: appending them one by one as the commands
// do, a lookup that finds nothing, the memory they take, a removal, a move by dragging and a
// clear.
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/find_control.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The entries all go through add one by one, and the same count is reported in the heading.
constexpr int Entries = 100000;

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The resident memory of this process, in megabytes.
double ResidentMegabytes() {
    // /proc/self/status exists only on Linux. The function returns -1 when the file cannot be read
    // or has no VmRSS line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The line reads like "VmRSS:   123456 kB". After the first six characters and trimming,
        // the first field is kilobytes, and dividing by 1024 gives megabytes: 123456 kB is about
        // 120.6 MB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Press and release carry LeftButton as the button that changed, a move carries NoButton, and held
// gives the buttons down during the event.
void Mouse(QWidget* surface, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, surface->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
}

// The label is left-aligned in 46 columns, so the values line up in one column.
void Report(const char* what, double value, const char* unit, const char* target) {
    std::printf("%-46s %10.3f %s   (target: %s)\n", what, value, unit, target);
}
} // namespace

int main(int argc, char* argv[]) {
    PreferOffscreenPlatform();
    QApplication application(argc, argv);
    TestWindow window;
    Form1& form = *window.form;
    form.SetShortTitle();
    form.fileList().addColumn(QStringLiteral("MP4 File(s)"));
    // The first column is set to 467 pixels wide before the window is shown, so the first paint
    // lays out rows at that width.
    Find<FileListView>(form, "ListView1")->header()->resizeSection(0, 467);
    form.showCentred();
    QApplication::processEvents();
    // This baseline is read before any entry is added; the report later subtracts it to show what
    // the entries take.
    const double idleMegabytes = ResidentMegabytes();

    QStringList paths;
    paths.reserve(Entries);
    for (int i = 0; i < Entries; ++i)
        paths.append(
            QStringLiteral("/home/ann/Videos/Holidays %1/clip number %2 from the camera.mp4")
                .arg(i % 97)
                .arg(i, 6, 10, QLatin1Char('0')));

    FileListModel& list = form.fileList();
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths)
        list.add(path);
    // This time covers the add calls alone; layout and paint wait for the event loop below.
    const double append = Milliseconds(timer);
    timer.restart();
    // Processing events lets the pending layout and paint run, and they are timed apart from the
    // appends.
    QApplication::processEvents();
    const double firstPaint = Milliseconds(timer);
    paths.clear();

    std::vector<double> lookups;
    const QString missing = QStringLiteral("/home/ann/Videos/Holidays 1/not in the list.mp4");
    bool found = false;
    // 101 lookups have a true middle. nth_element puts the 51st smallest at index 50 without
    // sorting the rest. found is ORed so that a hit in any lookup shows.
    for (int i = 0; i < 101; ++i) {
        timer.restart();
        found = list.IsInList(missing) || found;
        lookups.push_back(Milliseconds(timer));
    }
    std::nth_element(lookups.begin(), lookups.begin() + 50, lookups.end());
    const double resident = ResidentMegabytes();

    QWidget* surface = Find<FileListView>(form, "ListView1")->viewport();
    // The position is 1-based: position 2 is model row 1, the entry numbered 000001.
    const auto rowCentre = [&](int position) {
        return Find<FileListView>(form, "ListView1")
            ->visualRect(list.index(position - 1, 0))
            .center();
    };
    timer.restart();
    // The press on the second row and the move to the third are timed up to the repaint. The
    // release comes after the timer is read.
    Mouse(surface, QEvent::MouseButtonPress, rowCentre(2), Qt::LeftButton);
    Mouse(surface, QEvent::MouseMove, rowCentre(3), Qt::LeftButton);
    QApplication::processEvents();
    const double move = Milliseconds(timer);
    // list.text takes the same 1-based position, so this checks that entry 000001 now sits third.
    const bool moved = list.text(3).contains(QStringLiteral("000001"));
    Mouse(surface, QEvent::MouseButtonRelease, rowCentre(3), Qt::NoButton);

    const int before = list.count();
    timer.restart();
    QKeyEvent deleteKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The Delete key goes to the view itself, not its viewport, since key events go to the widget.
    QApplication::sendEvent(Find<FileListView>(form, "ListView1"), &deleteKey);
    QApplication::processEvents();
    const double removal = Milliseconds(timer);
    const bool removed = list.count() == before - 1;

    timer.restart();
    // The Clear List handler is called directly rather than through a button click.
    form.PushButton8_Click();
    QApplication::processEvents();
    const double clear = Milliseconds(timer);

    std::printf("File list with %d entries in a shown window (< 100 ms counts as instant)\n",
                Entries);
    Report("append one by one through add", append, "ms", "< 300 ms");
    Report("first layout and paint after appending", firstPaint, "ms", "< 100 ms");
    // The median lookup in ms times 1000 gives microseconds, while the target is stated in ms.
    Report("IsInList, a miss (median of 101)", lookups[50] * 1000.0, "us", "< 5 ms");
    Report("resident memory with the entries", resident, "MB", "< 120 MB");
    Report("  of which the entries (over the empty window)", resident - idleMegabytes, "MB", "-");
    Report("one drag-move exchange, press to repaint", move, "ms", "< 100 ms");
    Report("remove the selected entry, with repaint", removal, "ms", "< 100 ms");
    Report("Clear List, with repaint", clear, "ms", "< 100 ms");
    // This warns if the missing path was found, the drag did not move the entry, the Delete key
    // removed nothing, or entries are left after the clear.
    if (found || !moved || !removed || list.count() != 0)
        std::printf("warning: the list did not behave as expected (found %d, moved %d, removed "
                    "%d, left %d)\n",
                    found, moved, removed, list.count());
    return 0;
}
