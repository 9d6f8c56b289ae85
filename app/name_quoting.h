#pragma once

#include <QByteArray>
#include <QString>

// A file name as one line of the command line's report shows it. A name whose bytes are text
// without control characters is shown as it is, unless it begins with a single quote; any other
// is quoted as a shell reads it back: printable runs in single quotes, every control character
// and every byte that is not text as $'\n' or $'\xff', so that "a<newline>b" reads 'a'$'\n''b'.
QString QuotedName(const QByteArray& name);
QString QuotedName(const QString& name);
