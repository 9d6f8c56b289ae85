/*
 * The "..." output-folder command. It reads the last folder from the settings and opens the picker
 * there. It then stores the choice and passes it on with a trailing separator. Each step runs
 * under the guard, with its own report number.
 */
#include "output/browse_output_folder.h"

#include "common/command_context.h"
#include "common/error_report.h"
#include "common/folder_picker.h"
#include "common/path_helpers.h"
#include "platform/system/settings_store.h"

void BrowseOutputFolder(const CommandContext& context,
                        const std::function<void(const QString&)>& setFolderText) {
    GuardedProcedure guard(context.prompts, FormLocation(QStringLiteral("PushButton4_Click")));
    QString lastFolder;
    // If the read fails, lastFolder stays empty and the picker opens without a start folder.
    guard.step(100, [&] { lastFolder = context.settings.read(SettingKey::LastFolderDot); });
    QString chosen;
    guard.step(100, [&] {
        chosen =
            BrowseForFolder(context.prompts, QStringLiteral("Please select folder:"), lastFolder);
    });
    // Cancel gives empty text, and nothing is stored or changed.
    if (guard.test(102, [&] { return chosen.isEmpty(); }))
        return;
    // The folder is stored as chosen, before any separator is added.
    guard.step(104, [&] { context.settings.write(SettingKey::LastFolderDot, chosen); });
    // A root such as "C:\" already ends with the separator; a folder such as "C:\Out" becomes
    // "C:\Out\".
    if (!chosen.endsWith(PathSeparator()))
        guard.step(106, [&] { setFolderText(chosen + PathSeparator()); });
    else
        guard.step(108, [&] { setFolderText(chosen); });
}
