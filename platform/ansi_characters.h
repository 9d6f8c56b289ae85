#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The value of each character of text in the system's ANSI character set, as the folder scan's
// name test reads it. On Windows that is the ANSI code page, each value a signed 16-bit number:
// a character the code page cannot represent gives 63 ("?"), and a double-byte character a
// negative number when its lead byte is 128 or more. Linux's character set is Unicode: each
// UTF-16 unit gives its own value.
QList<int> AnsiCharacterValues(const QString& text);

// Text as the bytes the sample list's cipher shifts, and back. On Windows these are the ANSI code
// page's bytes, a character it cannot represent giving "?". On Linux they are the UTF-8 bytes,
// so that any name comes back whole.
QByteArray AnsiBytes(const QString& text);
QString TextOfAnsiBytes(const QByteArray& bytes);

// The characters whose ANSI values are bytes, one for each byte, as the settings keep the
// cipher's result, and their values back: the code page's characters on Windows, the characters
// of the same code point on Linux. Every byte from 1 to 255 comes back, whatever the code page.
QString AnsiCharacters(const QByteArray& bytes);
QByteArray AnsiCharacterBytes(const QString& characters);
