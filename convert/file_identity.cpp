#include "convert/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

std::optional<FileIdentity> IdentityIfLinkedElsewhere(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 ||
        info.st_nlink < 2)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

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

PathKind KindAt(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return PathKind::Missing;
    if (S_ISREG(info.st_mode))
        return PathKind::PlainFile;
    if (S_ISDIR(info.st_mode))
        return PathKind::Folder;
    return S_ISLNK(info.st_mode) ? PathKind::Link : PathKind::Other;
}
