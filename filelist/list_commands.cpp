/*
 * Two list commands that do nothing while the window is busy; only Clear List runs under an error
 * guard.
 */
#include "filelist/list_commands.h"

#include "common/command_context.h"
#include "common/error_report.h"
#include "filelist/file_list_model.h"

void ClearListCommand(FileListModel& list, const BusySign& busy, Prompts& prompts) {
    GuardedProcedure guard(prompts, FormLocation(QStringLiteral("PushButton8_Click")));
    guard.step(100, [&] {
        if (!busy.isBusy())
            list.clear();
    });
}

void RemoveSelectedEntry(FileListModel& list, const BusySign& busy, int position) {
    if (busy.isBusy() || position < 1 || position > list.count())
        return;
    // Reached only for positions 1 through count, so a stale position from before a removal is
    // ignored.
    list.removeAt(position);
}
