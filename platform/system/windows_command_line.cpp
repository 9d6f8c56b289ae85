/*
 * Builds the command line by quoting each argument only when it needs quotes and joining them to
 * the quoted program with single spaces.
 */
#include "platform/system/windows_command_line.h"

namespace {
// Empty text must be quoted, or the argument would vanish from the line.
bool NeedsQuotes(const QString& argument) {
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'"')
            return true;
    }
    return false;
}

QString QuotedArgument(const QString& argument) {
    if (!NeedsQuotes(argument))
        return argument;
    // Backslashes stand for themselves unless a quote follows them, so a run is only known once
    // the character after it is.
    QString quoted(QLatin1Char('"'));
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Example: a\"b becomes "a\\\"b": the one backslash is doubled and a third escapes the
        // quote.
        if (c == u'"')
            quoted += QString(backslashes * 2 + 1, QLatin1Char('\\'));
        else
            quoted += QString(backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(backslashes * 2, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}
} // namespace

QString WindowsCommandLine(const QString& program, const QStringList& arguments) {
    QString line = QLatin1Char('"') + program + QLatin1Char('"');
    for (const QString& argument : arguments)
        line += QLatin1Char(' ') + QuotedArgument(argument);
    return line;
}
