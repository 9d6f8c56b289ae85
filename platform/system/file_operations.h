#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The few changes to files that a conversion makes, each answering the system's error number
// (0 for success) so that the caller can say in plain words what went wrong.

// Makes a new, empty folder at path, never through a link and never over anything that stands
// there; on Linux only its owner may enter it. FileExistsError when something stands there.
int CreateNewFolder(const QString& path);
// The error number CreateNewFolder answers when the name is taken.
extern const int FileExistsError;
// Gives the file at from the name to, in one step, replacing a file that stands there: nobody
// ever sees a missing or cut file under to.
int ReplaceFile(const QString& from, const QString& to);
// Removes the file at path; 0 too when nothing stands there.
int RemoveFile(const QString& path);
// Removes the empty folder at path; 0 too when nothing stands there.
int RemoveFolder(const QString& path);
// A few bytes to put at an offset of a file, over those standing there.
struct BytesAt {
    qint64 offset = 0;
    QByteArray bytes;
};
// Writes each change into the existing file at path, in order, and nothing else: the file keeps
// its size and every other byte.
int WriteInPlace(const QString& path, const QList<BytesAt>& changes);
// 0 when new files can be made in the folder.
int FolderWriteError(const QString& folder);
// The bytes that may still be written on the file system holding path; nothing when unknown.
std::optional<qint64> FreeBytes(const QString& path);
// How long a file name is as the file systems we run on count it: in bytes of the name's
// encoding on Linux, in UTF-16 code units on Windows. The longest they take is
// MaxFileNameLength.
qsizetype FileNameLength(const QString& name);
inline constexpr int MaxFileNameLength = 255;
// The system's sentence for an error number.
QString SystemErrorText(int error);
