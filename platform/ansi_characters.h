#pragma once

#include <QList>
#include <QString>

// The value of each character of text in the system's ANSI character set, as the folder scan's
// name test reads it. On Windows that is the ANSI code page, each value a signed 16-bit number:
// a character the code page cannot represent gives 63 ("?"), and a double-byte character a
// negative number when its lead byte is 128 or more. Linux's character set is Unicode: each
// UTF-16 unit gives its own value.
QList<int> AnsiCharacterValues(const QString& text);
