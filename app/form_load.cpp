#include "app/appearance.h"
#include "app/cursor_file.h"
#include "app/desktop_services.h"
#include "app/form1.h"
#include "app/home_page.h"
#include "app/titles.h"
#include "app/twips.h"
#include "common/error_report.h"
#include "common/path_helpers.h"
#include "filelist/file_list_model.h"
#include "filelist/file_list_view.h"
#include "filelist/sample_files.h"
#include "platform/system/settings_store.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

namespace {
// The window carries one small image: the X server receives every size the icon holds before the
// window can be mapped, and a 256 px one cost some 4 ms of every start. Menus and launchers take
// the larger sizes from the installed icon theme instead.
QIcon ApplicationIcon() {
    QImageReader reader(QStringLiteral(":/icons/reelwright-converter-48.png"), "PNG");
    // Otherwise every image format plugin is loaded first, to be asked whether it reads PNG.
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// Selects or clears an option button. Clearing works also for the selected button of its group,
// which a click never does; selecting one clears the other.
void SetOptionValue(QRadioButton* option, bool selected) {
    if (selected) {
        option->setChecked(true);
        return;
    }
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(exclusive);
}

// The stored output folder, or the desktop folder when none is stored. Without a desktop folder
// a stored one is still restored; only when there is neither does the step fail.
QString OutputFolderToRestore(const SettingsStore& settings, const Form1Services& services) {
    if (settings.contains(SettingKey::Text1))
        return settings.read(SettingKey::Text1);
    return GetDesktopFolder(services.desktopFolder);
}
} // namespace

void Form1::Form_Load() {
    GuardedProcedure guard(prompts(), FormLocation(QStringLiteral("Form_Load")));
    guard.step(100, [&] { ApplySkin(*this); });
    guard.step(102, [&] {
        setWindowTitle(ProductTitle);
        setWindowIcon(ApplicationIcon());
        // Where the desktop draws a window's icon from its desktop entry (Wayland), the window
        // names that entry.
        QGuiApplication::setDesktopFileName(DesktopEntryId);
        SetShortTitle();
    });
    const QString cursorFile = dataFolder() + QStringLiteral("/HAND-M.CUR");
    if (guard.test(104, [&] { return FileExists(cursorFile); }))
        guard.step(106, [&] { setCustomMouseIcon(LoadCursorFile(cursorFile)); });
    guard.step(108, [&] { MaybeOpenHomePage(*this); });
    const auto snapshotIsEmpty = [&] { return settings().read(SettingKey::Snapshot).isEmpty(); };
    if (guard.test(110, snapshotIsEmpty))
        guard.step(110, [&] { RecordSampleList(settings(), dataFolder()); });
    if (guard.test(130, snapshotIsEmpty))
        guard.step(130, [&] { RecordSampleList(settings(), dataFolder()); });
    guard.step(132, [&] { fileList().addColumn(QStringLiteral("MP4 File(s)")); });
    guard.step(134, [&] { ListView1->header()->resizeSection(0, TwipsToPixels(7000)); });
    // Assigning the text and selecting an option run their handlers, which store them.
    guard.step(136, [&] { Text1->setText(OutputFolderToRestore(settings(), services())); });
    guard.step(138, [&] { SetOptionValue(Option1, settings().readBool(SettingKey::Option1)); });
    guard.step(140, [&] { SetOptionValue(Option2, settings().readBool(SettingKey::Option2)); });
    if (guard.test(142, [&] { return Option1->isChecked(); }))
        guard.step(144, [&] { Frame3->setEnabled(true); });
    else
        guard.step(146, [&] { Frame3->setEnabled(false); });
}
