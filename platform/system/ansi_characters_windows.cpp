#include "platform/system/ansi_characters.h"

#include <optional>
#include <string>
#include <windows.h>

namespace {
constexpr int QuestionMark = 63;

// The code page's character of one byte; nothing for a lead byte of a double-byte code page,
// which has no character of its own.
std::optional<wchar_t> CodePageCharacter(char byte) {
    wchar_t character = 0;
    if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1)
        return std::nullopt;
    return character;
}

// The code page's one byte for a character, when it has exactly one.
std::optional<char> CodePageByte(wchar_t character) {
    char bytes[2] = {};
    BOOL defaulted = FALSE;
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &character, 1, bytes,
                                             sizeof bytes, nullptr, &defaulted);
    if (length != 1 || defaulted)
        return std::nullopt;
    return bytes[0];
}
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
        const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS,
                                                 reinterpret_cast<const wchar_t*>(text.utf16() + i),
                                                 units, bytes, sizeof bytes, nullptr, &defaulted);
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

QByteArray AnsiBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const int value : AnsiCharacterValues(text)) {
        if (value < 0)
            bytes.append(static_cast<char>((value >> 8) & 0xff));
        bytes.append(static_cast<char>(value & 0xff));
    }
    return bytes;
}

QString TextOfAnsiBytes(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    const int size = static_cast<int>(bytes.size());
    std::wstring text(static_cast<size_t>(size), L'\0');
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.constData(), size, text.data(), size);
    return QString::fromWCharArray(text.data(), length);
}

QString AnsiCharacters(const QByteArray& bytes) {
    QString characters;
    characters.reserve(bytes.size());
    for (const char byte : bytes) {
        // A lead byte of a double-byte code page, which has no character of its own, stands for
        // itself, as every byte does on Linux, so that it still comes back.
        const std::optional<wchar_t> character = CodePageCharacter(byte);
        characters.append(character ? QChar(*character) : QChar(static_cast<unsigned char>(byte)));
    }
    return characters;
}

QByteArray AnsiCharacterBytes(const QString& characters) {
    QByteArray bytes;
    bytes.reserve(characters.size());
    for (const QChar character : characters) {
        const std::optional<char> byte = CodePageByte(static_cast<wchar_t>(character.unicode()));
        if (byte)
            bytes.append(*byte);
        else if (character.unicode() <= 0xff)
            bytes.append(static_cast<char>(character.unicode()));
        else
            bytes.append(static_cast<char>(QuestionMark));
    }
    return bytes;
}

bool FitsAnsiCodePage(const QString& text) {
    // A system set to UTF-8 for its ANSI code page represents every character, and takes no
    // answer to whether one was defaulted.
    if (text.isEmpty() || ::GetACP() == CP_UTF8)
        return true;
    BOOL defaulted = FALSE;
    const int length =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(text.utf16()),
                              int(text.size()), nullptr, 0, nullptr, &defaulted);
    return length > 0 && !defaulted;
}

QString AnsiPath(const QString& path) {
    if (FitsAnsiCodePage(path))
        return path;
    const std::wstring longPath = path.toStdWString();
    std::wstring shortPath(MAX_PATH, L'\0');
    DWORD length = ::GetShortPathNameW(longPath.c_str(), shortPath.data(), DWORD(shortPath.size()));
    if (length >= shortPath.size()) {
        shortPath.resize(length);
        length = ::GetShortPathNameW(longPath.c_str(), shortPath.data(), DWORD(shortPath.size()));
    }
    if (length == 0 || length >= shortPath.size())
        return path;
    shortPath.resize(length);
    return QString::fromStdWString(shortPath);
}
