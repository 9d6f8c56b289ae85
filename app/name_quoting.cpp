/*
 * Renders raw file-name bytes for one report line. A first pass checks each character for
 * well-formed UTF-8 with no control byte, and a name that passes and does not start with a quote
 * is returned as text. Otherwise a second pass writes single-quoted runs of valid characters,
 * closing them before each control or invalid byte, which is written as its own $'...' escape.
 */
#include "app/name_quoting.h"

namespace {
// The length of the UTF-8 sequence of a character that begins at i, or 0 when the bytes there
// are not one.
qsizetype Utf8Length(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Bytes 0x80 to 0xC1 and above 0xF4 fall to the else: these are continuation bytes, overlong
    // two-byte leads and leads past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte gets a narrowed range: after E0 it starts at A0, so overlong forms
        // fail, and after ED it stops at 9F, so surrogates fail.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name is invalid and is never read past the end.
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

QByteArray Escaped(unsigned char byte) {
    switch (byte) {
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\r':
        return "\\r";
    default:
        return "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
}
} // namespace

QString QuotedName(const QByteArray& name) {
    bool plain = !name.startsWith('\'');
    for (qsizetype i = 0; plain && i < name.size();) {
        const qsizetype length = Utf8Length(name, i);
        plain = length > 0 && !IsControl(static_cast<unsigned char>(name[i]));
        i += length;
    }
    if (plain)
        return QString::fromUtf8(name);

    QByteArray quoted;
    bool inQuotes = false;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = Utf8Length(name, i);
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        // A bad byte is escaped alone and the scan moves on by one byte, so a valid character
        // right after it is still read from its own start.
        if (length == 0 || IsControl(byte)) {
            if (inQuotes)
                quoted += '\'';
            inQuotes = false;
            quoted += "$'" + Escaped(byte) + '\'';
            ++i;
            continue;
        }
        if (!inQuotes)
            quoted += '\'';
        inQuotes = true;
        // A quote inside a run closes the run, adds an escaped quote and reopens it.
        if (byte == '\'')
            quoted += "'\\''";
        else
            quoted += name.mid(i, length);
        i += length;
    }
    if (inQuotes)
        quoted += '\'';
    return QString::fromUtf8(quoted);
}

// The report is UTF-8, whatever the system's own encoding of names: Windows' ANSI code page
// would turn the characters it lacks into "?".
QString QuotedName(const QString& name) {
    return QuotedName(name.toUtf8());
}
