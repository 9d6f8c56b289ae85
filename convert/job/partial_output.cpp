#include "convert/job/partial_output.h"

#include "common/path_helpers.h"
#include "platform/system/ansi_characters.h"
#include "platform/system/file_operations.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {
// Names taken by others are passed over; this many tries cannot all meet one by chance.
constexpr int NameTries = 100;
constexpr int RandomLetters = 6;

QString RandomLettersText() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < RandomLetters; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return text;
}

// The longest start of name that fits in a name of length, cut between characters.
QString FittingStart(const QString& name, qsizetype length) {
    QString start = name;
    while (!start.isEmpty() && FileNameLength(start) > length) {
        start.chop(1);
        if (!start.isEmpty() && start.back().isHighSurrogate())
            start.chop(1);
    }
    return start;
}

// Where the name in path starts: Windows takes either separator.
qsizetype NameStart(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(PathSeparator())) + 1;
}

// The name the encoder writes under: the output's own, or where the Windows encoder could not
// write that name from its command line in the ANSI code page, "output" and its extension.
QString EncoderFileName(const QString& name) {
    if (FitsAnsiCodePage(name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return QStringLiteral("output") + (dot < 0 ? QString() : name.mid(dot));
}
} // namespace

QString PartialName(const QString& output, const QString& marker) {
    const qsizetype nameStart = NameStart(output);
    const QString ending = QLatin1Char('.') + marker;
    return output.left(nameStart) +
           FittingStart(output.mid(nameStart), MaxFileNameLength - FileNameLength(ending)) + ending;
}

QString FileInPartialFolder(const QString& folder, const QString& name) {
    // With the separator its own path is written with.
    const qsizetype nameStart = NameStart(folder);
    return folder + (nameStart > 0 ? folder.at(nameStart - 1) : PathSeparator()) + name;
}

PartialOutput CreatePartialOutput(const QString& output) {
    int error = FileExistsError;
    for (int i = 0; i < NameTries && error == FileExistsError; ++i) {
        // Made new, never through a link or over anything.
        const QString folder = PartialName(output, RandomLettersText() + QStringLiteral(".part"));
        error = CreateNewFolder(folder);
        if (error == 0)
            return {folder,
                    FileInPartialFolder(folder, EncoderFileName(output.mid(NameStart(output)))), 0};
    }
    return {{}, {}, error};
}
