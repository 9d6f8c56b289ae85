#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Copies the Windows tests' clip into folder as NAME.mp4 for each name: the copies' paths, or
// none when a copy failed.
inline QStringList PutClips(const QString& folder, const QStringList& names) {
    QStringList files;
    for (const QString& name : names) {
        files.append(folder + QLatin1Char('\\') + name + QStringLiteral(".mp4"));
        if (!QFile::copy(QStringLiteral(REEL_TEST_CLIP), files.last()))
            return {};
    }
    return files;
}
