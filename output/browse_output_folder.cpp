#include "output/browse_output_folder.h"

#include "app/form1.h"
#include "app/settings.h"
#include "convert/error_report.h"
#include "convert/path_helpers.h"
#include "output/folder_picker.h"
#include "output/output_options.h"

void BrowseOutputFolder(Form1& form) {
    GuardedProcedure guard(form.prompts(), FormLocation(QStringLiteral("PushButton4_Click")));
    QString lastFolder;
    guard.step(100, [&] {
        lastFolder = form.settings().read(SettingKey::LastFolderDot, SettingDefault::LastFolderDot);
    });
    QString chosen;
    guard.step(100, [&] {
        chosen =
            BrowseForFolder(form.prompts(), QStringLiteral("Please select folder:"), lastFolder);
    });
    if (guard.test(102, [&] { return chosen.isEmpty(); }))
        return;
    guard.step(104, [&] { form.settings().write(SettingKey::LastFolderDot, chosen); });
    if (!chosen.endsWith(PathSeparator()))
        guard.step(106, [&] { SetOutputFolderText(form, chosen + PathSeparator()); });
    else
        guard.step(108, [&] { SetOutputFolderText(form, chosen); });
}
