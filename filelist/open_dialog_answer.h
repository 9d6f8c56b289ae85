#pragma once

#include "common/path_helpers.h"

#include <QString>
#include <QStringList>

// The file-open dialog answers with one text: a single chosen file as its full path, or several
// as their folder followed by each name, all separated by NUL characters. That text has room for
// this many characters.
inline constexpr int ReturnedNamesCapacity = 30000;

// The returned-name text for the chosen files (full paths, in the dialog's order); empty when
// nothing was chosen. Throws AppError DialogBufferTooSmall when the text would not fit.
QString ReturnedNames(const QStringList& chosen, PathStyle style = NativePathStyle);

// The full path of one of several chosen files: the folder, a separator and the name, with the
// separators doubled at a root folder reduced to one.
QString ChosenFilePath(const QString& folder, const QString& name,
                       PathStyle style = NativePathStyle);

// True when a returned-name text names one file, by its full path.
bool NamesOneFile(const QString& returned);
// The full paths a returned-name text stands for, in the dialog's order: the one path, or each
// name after the folder joined to it with ChosenFilePath.
QStringList ChosenFilePaths(const QString& returned, PathStyle style = NativePathStyle);
