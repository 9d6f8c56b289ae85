#include "filelist/open_dialog_answer.h"

#include "platform/system/app_error.h"

namespace {
bool IsRoot(const QString& folder, PathStyle style) {
    if (style == PathStyle::Posix)
        return folder == QStringLiteral("/");
    return folder.size() == 3 && folder[1] == QLatin1Char(':') && folder[2] == QLatin1Char('\\');
}

// The folder all chosen files lie in, with its closing separator. The dialog chooses from one
// folder; a path outside it widens the folder rather than losing where the file is.
QString CommonFolder(const QStringList& chosen, PathStyle style) {
    QString folder = GetFolderPart(chosen.first(), style);
    for (const QString& path : chosen) {
        while (!folder.isEmpty() && !path.startsWith(folder))
            folder = GetFolderPart(folder.chopped(1), style);
    }
    return folder;
}
} // namespace

QString ReturnedNames(const QStringList& chosen, PathStyle style) {
    QString text;
    if (chosen.size() == 1) {
        text = chosen.first();
    } else if (chosen.size() > 1) {
        const QString folder = CommonFolder(chosen, style);
        // The dialog names a folder without its closing separator, except at a root.
        text = folder.isEmpty() || IsRoot(folder, style) ? folder : folder.chopped(1);
        for (const QString& path : chosen) {
            text.append(QChar(0));
            text.append(QStringView(path).mid(folder.size()));
        }
    }
    if (text.size() > ReturnedNamesCapacity)
        throw AppError(ErrorNumber::DialogBufferTooSmall,
                       QStringLiteral("The names of the chosen files are longer than %1 "
                                      "characters.")
                           .arg(ReturnedNamesCapacity));
    return text;
}

QString ChosenFilePath(const QString& folder, const QString& name, PathStyle style) {
    return CollapseDoubleBackslashes(folder + PathSeparator(style) + name, style);
}

bool NamesOneFile(const QString& returned) {
    return !returned.contains(QChar(0));
}

QStringList ChosenFilePaths(const QString& returned, PathStyle style) {
    if (NamesOneFile(returned))
        return {returned};
    const QStringList parts = returned.split(QChar(0));
    QStringList paths;
    paths.reserve(parts.size() - 1);
    for (qsizetype part = 1; part < parts.size(); ++part)
        paths.append(ChosenFilePath(parts.first(), parts[part], style));
    return paths;
}
