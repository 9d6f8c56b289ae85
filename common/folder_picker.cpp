#include "common/folder_picker.h"

#include "common/path_helpers.h"
#include "platform/prompts.h"

QString PickedFolderPath(const QString& chosen) {
    QString path = chosen;
    while (path.size() > 1 && path.endsWith(PathSeparator()))
        path.chop(1);
    return path;
}

QString BrowseForFolder(Prompts& prompts, const QString& prompt, const QString& initialFolder) {
    return PickedFolderPath(prompts.chooseFolder(prompt, initialFolder));
}
