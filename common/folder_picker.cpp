/*
 * Trims trailing separators off a picked folder path, keeping roots whole.
 */
#include "common/folder_picker.h"

#include "common/path_helpers.h"
#include "platform/system/prompts.h"

namespace {
bool IsDriveRoot(const QString& path, PathStyle style) {
    return style == PathStyle::Windows && path.size() == 3 && path[1] == QLatin1Char(':') &&
           path[2] == QLatin1Char('\\');
}
} // namespace

QString PickedFolderPath(const QString& chosen, PathStyle style) {
    QString path = chosen;
    // Example: "/home/a//" gives "/home/a"; "/" stays; Windows "D:\\" stops at "D:\"; empty text
    // stays empty.
    while (path.size() > 1 && path.endsWith(PathSeparator(style)) && !IsDriveRoot(path, style))
        path.chop(1);
    return path;
}

QString BrowseForFolder(Prompts& prompts, const QString& prompt, const QString& initialFolder) {
    // Trimmed by the native path style.
    return PickedFolderPath(prompts.chooseFolder(prompt, initialFolder));
}
