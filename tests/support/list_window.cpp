/*
 * Test helpers for the window's file list, reached through its view named "ListView1".
 * ShowListWith fills and shows the list. The others turn 1-based positions into viewport points
 * and read back the entries and the selected row. ShowListWith must run first, so that rows have
 * on-screen rectangles.
 */
#include "support/list_window.h"

#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "support/find_control.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

void ShowListWith(TestWindow& window, const QStringList& entries) {
    Form1& form = *window.form;
    form.SetShortTitle();
    form.fileList().addColumn(QStringLiteral("MP4 File(s)"));
    Find<FileListView>(form, "ListView1")->header()->resizeSection(0, 467);
    form.fileList().addMany(entries);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
}

QPoint RowPoint(TestWindow& window, int position) {
    FileListView* view = Find<FileListView>(*window.form, "ListView1");
    // Positions are 1-based, so position 1 is model row 0.
    return view->visualRect(view->model()->index(position - 1, 0)).center();
}

QStringList ListTexts(TestWindow& window) {
    return window.form->fileList().entries();
}

int SelectedPosition(TestWindow& window) {
    const QModelIndexList selected =
        Find<FileListView>(*window.form, "ListView1")->selectionModel()->selectedRows();
    // With no selected row the answer is 0; otherwise row 0 becomes position 1.
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
}
