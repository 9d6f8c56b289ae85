/*
 * Converts each character through the active ANSI code page, one character at a time.
 */
#include "platform/ansi_characters.h"

#include <windows.h>

namespace {
// The value of "?", used for anything the code page cannot represent.
constexpr int QuestionMark = 63;
} // namespace

QList<int> AnsiCharacterValues(const QString& text) {
    QList<int> values;
    values.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair of surrogates is one character.
        const int units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        char bytes[4] = {};
        BOOL defaulted = FALSE;
        // With WC_NO_BEST_FIT_CHARS, an unmappable character is replaced and flagged in defaulted
        // instead of being mapped to a look-alike.
        const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS,
                                                 reinterpret_cast<const wchar_t*>(text.utf16() + i),
                                                 units, bytes, sizeof bytes, nullptr, &defaulted);
        // Skips the low surrogate of a pair that was converted together.
        i += units - 1;
        if (length == 1 && !defaulted)
            values.append(static_cast<unsigned char>(bytes[0]));
        else if (length == 2 && !defaulted)
            values.append(static_cast<qint16>((static_cast<unsigned char>(bytes[0]) << 8) |
                                              static_cast<unsigned char>(bytes[1])));
        else
            values.append(QuestionMark);
    }
    return values;
}
