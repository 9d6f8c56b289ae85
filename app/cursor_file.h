#pragma once

#include <QByteArray>
#include <QCursor>
#include <QPoint>
#include <QString>
#include <optional>

// The hot spot that a Windows cursor file (.cur) gives for its first image; none for icon files
// and for anything too short to be a cursor file.
std::optional<QPoint> CursorFileHotSpot(const QByteArray& data);
// A cursor from a .cur or .ico file, with the file's own hot spot when it has one; throws
// AppError when the file cannot be read as an image.
QCursor LoadCursorFile(const QString& path);
