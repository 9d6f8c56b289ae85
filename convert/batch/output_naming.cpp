/*
 * Derives an output path by replacing the source's extension with .avi, then placing it in the
 * chosen folder or the source's own folder.
 */
#include "convert/batch/output_naming.h"

QString OutputInFolder(const QString& folder, const QString& output, PathStyle style) {
    const QChar separator = PathSeparator(style);
    return CollapseDoubleBackslashes(
        folder + separator + separator + GetFileNamePart(output, style), style);
}

QString OutputFor(const QString& source, const OutputChoice& choice) {
    const QString output = StripExtension(source) + QStringLiteral(".avi");
    if (choice.toFolder)
        return OutputInFolder(choice.folderText, output);
    if (choice.besideSource)
        return OutputInFolder(GetFolderPart(source), output);
    // With neither option, the output keeps the source's path as written, relative or absolute.
    return output;
}
