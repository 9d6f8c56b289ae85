/*
 * Non-Windows: each UTF-16 unit is its own value; a surrogate pair gives two values.
 */
#include "platform/ansi_characters.h"

QList<int> AnsiCharacterValues(const QString& text) {
    QList<int> values;
    values.reserve(text.size());
    for (const QChar c : text)
        values.append(c.unicode());
    return values;
}
