#include "filelist/add_folder.h"

QStringList GetFilesInFolder(const QString&, const QString&) {
    return {};
}
