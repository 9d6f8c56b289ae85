/*
 * Builds the filter text that the Windows file-open dialog takes, and turns its NUL-separated
 * answer into full paths, using text alone.
 */
#include "platform/desktop/open_files_answer.h"

QString OpenFilesFilter(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    QString patterns = QStringLiteral("*.*");
    // "MP4 (*.mp4 *.m4v)" gives "*.mp4;*.m4v"; empty brackets, or none, keep "*.*".
    if (open >= 0 && close > open + 1)
        patterns = filter.mid(open + 1, close - open - 1)
                       .simplified()
                       .replace(QLatin1Char(' '), QLatin1Char(';'));
    return filter + QChar(0) + patterns + QChar(0) + QChar(0);
}

QStringList OpenFilesAnswerPaths(QStringView answer) {
    QStringList parts;
    // Stops at the first empty part, which is the answer's closing double NUL.
    for (qsizetype start = 0; start < answer.size() && answer[start] != QChar(0);) {
        qsizetype end = answer.indexOf(QChar(0), start);
        if (end < 0)
            end = answer.size();
        parts.append(answer.mid(start, end - start).toString());
        start = end + 1;
    }
    // A single part is already a full path, and no parts answer nothing.
    if (parts.size() < 2)
        return parts;
    QString folder = parts.takeFirst();
    // "C:\" already ends in a backslash, while "C:\Videos" gains one before each name is joined to
    // it.
    if (!folder.endsWith(QLatin1Char('\\')))
        folder.append(QLatin1Char('\\'));
    for (QString& name : parts)
        name.prepend(folder);
    return parts;
}
