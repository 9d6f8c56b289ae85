#include "platform/system/opened_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <unistd.h>

namespace {
const QString Up = QStringLiteral("..");
const QString Here = QStringLiteral(".");

QByteArray ReadLink(const QByteArray& native) {
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = ::readlink(native.constData(), target.data(), target.size());
        if (size < 0)
            return {};
        if (size < target.size()) {
            target.truncate(size);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Pushes the parts of path on the stack of parts still to walk, the first part on top; answers
// how many of them go up.
qsizetype PushParts(QStringList& toWalk, const QString& path) {
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::reverse(parts.begin(), parts.end());
    toWalk += parts;
    return parts.count(Up);
}
} // namespace

QString PathAsOpened(const QString& path) {
    if (!path.contains(Up))
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Not QFileInfo, which would take ".." from the text alone.
    const QString absolute = QDir::current().absoluteFilePath(path);

    QStringList toWalk;
    qsizetype upsLeft = PushParts(toWalk, absolute);
    // The parts walked so far, each a folder or a file that is not a link, or a name at which
    // nothing stands, which ".." leaves as the text would.
    QStringList walked;
    int linksFollowed = 0;
    // Only the parts before the last ".." can change where the path leads; the rest is read as
    // text, so that a long path costs no more than its folders that ".." goes up from.
    while (upsLeft > 0) {
        const QString part = toWalk.takeLast();
        if (part == Here)
            continue;
        if (part == Up) {
            --upsLeft;
            if (!walked.isEmpty())
                walked.removeLast();
            continue;
        }
        const QString reached = QLatin1Char('/') + (walked + QStringList{part}).join(u'/');
        const QByteArray target =
            linksFollowed < MaxLinksFollowed ? ReadLink(QFile::encodeName(reached)) : QByteArray();
        if (target.isEmpty()) {
            walked.append(part);
            continue;
        }
        ++linksFollowed;
        const QString targetText = QFile::decodeName(target);
        if (targetText.startsWith(QLatin1Char('/')))
            walked.clear();
        upsLeft += PushParts(toWalk, targetText);
    }
    std::reverse(toWalk.begin(), toWalk.end());
    return QDir::cleanPath(QLatin1Char('/') + (walked + toWalk).join(u'/'));
}

QString LinkTarget(const QString& path) {
    return QFile::decodeName(ReadLink(QFile::encodeName(path)));
}
