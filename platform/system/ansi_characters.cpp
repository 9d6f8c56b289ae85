/*
 * Linux's ANSI character set is Unicode: each UTF-16 unit is its own value, cipher bytes are
 * UTF-8, and Latin-1 maps each byte to the character of the same code point.
 */
#include "platform/system/ansi_characters.h"

QList<int> AnsiCharacterValues(const QString& text) {
    QList<int> values;
    values.reserve(text.size());
    // A character beyond the first plane gives two values, one for each surrogate.
    for (const QChar c : text)
        values.append(c.unicode());
    return values;
}

QByteArray AnsiBytes(const QString& text) {
    return text.toUtf8();
}

QString TextOfAnsiBytes(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

QString AnsiCharacters(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

QByteArray AnsiCharacterBytes(const QString& characters) {
    return characters.toLatin1();
}

bool FitsAnsiCodePage(const QString&) {
    return true;
}

QString AnsiPath(const QString& path) {
    return path;
}
