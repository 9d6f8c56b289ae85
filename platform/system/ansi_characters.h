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

// True when every character of text has a value of its own in the ANSI character set, so that a
// program that reads its command line in the ANSI code page gets text exactly: Windows gives such
// a program "?" or a look-alike (best fit) for any other character. Always true on Linux.
bool FitsAnsiCodePage(const QString& text);

// A path by which a program that reads its command line in the ANSI code page opens the existing
// file or folder at path: path itself where it fits the code page, else its short (8.3) form,
// which the volume may keep; path itself where it keeps none. path itself on Linux.
QString AnsiPath(const QString& path);
