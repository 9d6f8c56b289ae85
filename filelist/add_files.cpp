/*
 * Shows the open dialog for MP4 files and appends what was chosen to the list, each step run under
 * the guard with its own number for error reports. When the dialog's buffer cannot hold the
 * choice, a message points to the Add All button instead; any other dialog error is thrown on to
 * the guard's step.
 */
#include "filelist/add_files.h"

#include "common/command_context.h"
#include "common/error_report.h"
#include "filelist/file_list_model.h"
#include "filelist/open_dialog_answer.h"
#include "platform/system/prompts.h"

namespace {
const QString DialogTitle =
    QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files");
const QString DialogFilter = QStringLiteral("MP4 Files (*.mp4)");
const QString TooManyFiles = QStringLiteral("You've selected too many files to add.") +
                             QStringLiteral("\r\r") +
                             QStringLiteral("Please try adding via the \"Add All\" button.");
} // namespace

void AddFilesCommand(FileListModel& list, const CommandContext& context) {
    GuardedProcedure guard(context.prompts, FormLocation(QStringLiteral("PushButton1_Click")));
    QString returned;
    bool tooMany = false;
    guard.step(112, [&] {
        try {
            returned = ReturnedNames(context.prompts.openFiles(DialogTitle, DialogFilter));
        } catch (const AppError& error) {
            if (error.number() != ErrorNumber::DialogBufferTooSmall)
                throw;
            tooMany = true;
        }
    });
    if (tooMany) {
        context.prompts.showMessage(context.shortTitle, TooManyFiles, Prompts::Icon::None);
        return;
    }
    if (returned.isEmpty())
        return;
    // One chosen file is added as the returned text itself; otherwise the text is first split into
    // paths.
    if (NamesOneFile(returned)) {
        guard.step(122, [&] { list.add(returned); });
        return;
    }
    QStringList paths;
    guard.step(138, [&] { paths = ChosenFilePaths(returned); });
    for (const QString& path : std::as_const(paths))
        guard.step(140, [&] { list.add(path); });
}
