/*
 * Path text is split, stripped and rebuilt by Windows or POSIX rules without touching the disk.
 * The one-argument OnCurrentDrive reads the current folder, and the two probes query the file
 * system only after rejecting empty or NUL-holding text.
 */
#include "common/path_helpers.h"

#include <QDir>
#include <QFileInfo>

QChar PathSeparator(PathStyle style) {
    return style == PathStyle::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

QString ProgramInFolder(const QString& folder, const QString& name, PathStyle style) {
    return folder + PathSeparator(style) + name +
           (style == PathStyle::Windows ? QStringLiteral(".exe") : QString());
}

QString GetFolderPart(const QString& path, PathStyle style) {
    const qsizetype last = path.lastIndexOf(PathSeparator(style));
    // left(last + 1) keeps the separator: "C:\a\b.avi" gives "C:\a\".
    return last < 0 ? QString() : path.left(last + 1);
}

QString GetFileNamePart(const QString& path, PathStyle style) {
    const qsizetype last = path.lastIndexOf(PathSeparator(style));
    // "C:\a\b.avi" gives "b.avi"; text ending in a separator gives empty text.
    return last < 0 ? path : path.mid(last + 1);
}

QString StripExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // dot >= 1 leaves ".avi" unchanged, and "a.b.c" gives "a.b". The dot may stand in a folder
    // name: "C:\x.y\file" gives "C:\x".
    return dot >= 1 ? path.left(dot) : path;
}

namespace {
// One pass over non-overlapping pairs: a run of n separators becomes ceil(n / 2).
QString CollapsePairs(QStringView text, QChar separator) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        // Four separators in a row: the first is kept and the second skipped, then the third kept
        // and the fourth skipped, leaving two.
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}
} // namespace

QString CollapseDoubleBackslashes(const QString& path, PathStyle style) {
    const QChar separator = PathSeparator(style);
    // Without a leading separator only pairs inside the text shrink.
    if (!path.startsWith(separator))
        return CollapsePairs(path, separator);
    qsizetype rest = 0;
    // The whole leading run is skipped so that it is replaced, not halved.
    while (rest < path.size() && path[rest] == separator)
        ++rest;
    // Any leading run, even of one, becomes exactly this prefix: three leading backslashes before
    // "srv\\a" give "\\srv\a".
    const QString prefix =
        style == PathStyle::Windows ? QStringLiteral("\\\\") : QStringLiteral("/");
    return prefix + CollapsePairs(QStringView(path).mid(rest), separator);
}

namespace {
// "C:" or "\\server\share" for a Windows path on a drive or share; empty otherwise.
QString DriveOf(const QString& path) {
    const QChar separator = PathSeparator(PathStyle::Windows);
    // The drive letter form: "D:\x" gives "D:".
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return path.left(2);
    if (!path.startsWith(QStringLiteral("\\\\")))
        return {};
    // The server name ends at the first separator after the prefix; without one there is no share,
    // and the answer is empty.
    const qsizetype server = path.indexOf(separator, 2);
    if (server < 0)
        return {};
    const qsizetype share = path.indexOf(separator, server + 1);
    // "\\srv\share\x" gives "\\srv\share"; "\\srv\share" with nothing after it is returned whole.
    return share < 0 ? path : path.left(share);
}
} // namespace

QString OnCurrentDrive(const QString& path, const QString& currentFolder, PathStyle style) {
    const QChar separator = PathSeparator(style);
    // Only a single leading backslash qualifies; two mark a network path, which is left alone.
    // With current folder "E:\work", "\Videos" gives "E:\Videos"; a current folder with no drive
    // adds nothing.
    const bool fromDriveRoot = style == PathStyle::Windows && path.startsWith(separator) &&
                               !path.startsWith(QStringView(u"\\\\"));
    return fromDriveRoot ? DriveOf(currentFolder) + path : path;
}

QString OnCurrentDrive(const QString& path) {
    // Native separators, so that DriveOf finds backslashes on Windows.
    return OnCurrentDrive(path, QDir::toNativeSeparators(QDir::currentPath()));
}

namespace {
// No file system name holds a NUL; such text would only make the probe complain.
bool Probeable(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(u'\0'));
}
} // namespace

bool IsFolder(const QString& path) {
    return Probeable(path) && QFileInfo(path).isDir();
}

bool FileExists(const QString& path) {
    return Probeable(path) && QFileInfo::exists(path);
}
