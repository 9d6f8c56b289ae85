#include "filelist/list_commands.h"

#include "app/form1.h"
#include "convert/error_report.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"

#include <QItemSelectionModel>

void ClearListCommand(Form1& form) {
    GuardedProcedure guard(form.prompts(), FormLocation(QStringLiteral("PushButton8_Click")));
    guard.step(100, [&] {
        if (form.mousePointer() != Form1::BusyPointer)
            form.fileList().clear();
    });
}

void RemoveSelectedEntry(Form1& form) {
    if (form.mousePointer() == Form1::BusyPointer)
        return;
    FileListModel& list = form.fileList();
    if (list.count() < 1)
        return;
    const QModelIndexList selected = form.ListView1->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    list.removeAt(selected.first().row() + 1);
}
