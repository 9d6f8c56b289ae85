#include "convert/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString CleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

namespace {
// As the system follows links when it opens a path; enough for any real chain.
constexpr int MaxLinksFollowed = 40;

// The path at which following every link from path ends, whether or not anything stands there.
QString LinkEnd(const QString& path) {
    QString current = CleanAbsolute(path);
    for (int i = 0; i < MaxLinksFollowed; ++i) {
        const QString target = QFile::symLinkTarget(current);
        if (target.isEmpty())
            break;
        current = QDir::cleanPath(target);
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
