#include "platform/desktop/folder_dialog.h"

#include <QDir>
#include <QWidget>
#include <shlobj.h>
#include <string>
#include <windows.h>

namespace {
// Room for a path of any length the system allows, not only the classic 260 characters.
constexpr DWORD LongestPath = 32768;

// Opens the dialog on the initial folder, its branch of the tree expanded; a folder that is not
// there leaves the dialog's own first selection.
int CALLBACK SelectInitialFolder(HWND dialog, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED && folder != 0)
        ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}
} // namespace

// The shell's own folder dialog, asked for file-system folders and nothing more: no edit box and
// no button for making a folder. Wide text throughout, so that folders whose names the ANSI code
// page cannot hold are offered and answered whole.
QString ShowFolderDialog(QWidget* owner, const QString& prompt, const QString& initialFolder) {
    const std::wstring title = prompt.toStdWString();
    const std::wstring initial = QDir::toNativeSeparators(initialFolder).toStdWString();
    BROWSEINFOW info{};
    info.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = SelectInitialFolder;
    info.lParam = initial.empty() ? 0 : reinterpret_cast<LPARAM>(initial.c_str());
    const PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&info);
    if (!item)
        return {};
    std::wstring path(LongestPath, L'\0');
    const bool found = ::SHGetPathFromIDListEx(item, path.data(), LongestPath, GPFIDL_DEFAULT);
    ::CoTaskMemFree(item);
    return found ? QString::fromWCharArray(path.c_str()) : QString();
}
