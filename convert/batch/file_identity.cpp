#include "convert/batch/file_identity.h"

#include "platform/system/opened_path.h"

#include <QDir>
#include <QFileInfo>

QString CleanAbsolute(const QString& path) {
    return PathAsOpened(path);
}

namespace {
// The path at which following every link from path ends, whether or not anything stands there.
QString LinkEnd(const QString& path) {
    QString current = CleanAbsolute(path);
    for (int i = 0; i < MaxLinksFollowed; ++i) {
        const QString target = LinkTarget(current);
        if (target.isEmpty())
            break;
        // A ".." in the target goes up from where the link's folder leads, as the system takes it.
        current = CleanAbsolute(QDir::isAbsolutePath(target)
                                    ? target
                                    : QFileInfo(current).path() + QLatin1Char('/') + target);
    }
    return current;
}
} // namespace

FileKeys KeysOf(const QString& path) {
    const QString end = LinkEnd(path);
    const QFileInfo info(end);
    return {IdentityOf(path), IdentityOf(info.path()), info.fileName().toCaseFolded()};
}

bool MayBeOneFile(const FileKeys& a, const FileKeys& b) {
    if (a.file && a.file == b.file)
        return true;
    return a.folder && a.folder == b.folder && a.foldedName == b.foldedName;
}
