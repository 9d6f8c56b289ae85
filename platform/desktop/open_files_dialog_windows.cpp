#include "platform/desktop/open_files_answer.h"
#include "platform/desktop/open_files_dialog.h"
#include "platform/system/app_error.h"

#include <QWidget>
#include <string>
#include <windows.h>
// After windows.h, which they need.
#include <cderr.h>
#include <commdlg.h>

namespace {
// Room for the chosen names, the folder's included: past it the dialog fails and says so.
constexpr DWORD NamesRoom = 30000;
} // namespace

// The system's own file-open dialog, in wide text so that names the ANSI code page cannot hold
// are offered and answered whole.
QStringList ShowOpenFilesDialog(QWidget* owner, const QString& title, const QString& filter) {
    const std::wstring caption = title.toStdWString();
    const std::wstring filters = OpenFilesFilter(filter).toStdWString();
    std::wstring answer(NamesRoom, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = answer.data();
    dialog.nMaxFile = NamesRoom;
    dialog.lpstrTitle = caption.c_str();
    // The files need not exist. The program's current folder stays where it is: the encoder runs
    // in it, and a folder typed from the root of the current drive is taken on its drive.
    dialog.Flags =
        OFN_LONGNAMES | OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_READONLY | OFN_NOCHANGEDIR;
    if (::GetOpenFileNameW(&dialog))
        return OpenFilesAnswerPaths(QStringView(answer.data(), qsizetype(answer.size())));
    const DWORD error = ::CommDlgExtendedError();
    if (error == FNERR_BUFFERTOOSMALL)
        throw AppError(ErrorNumber::DialogBufferTooSmall,
                       QStringLiteral("The names of the chosen files are longer than %1 "
                                      "characters.")
                           .arg(NamesRoom));
    // Cancel, or a dialog that could not be shown.
    if (error != 0)
        throw AppError(
            ErrorNumber::General,
            QStringLiteral("The file-open dialog could not be shown (error %1).").arg(error));
    return {};
}
