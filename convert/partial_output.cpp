#include "convert/partial_output.h"

#include "common/path_helpers.h"
#include "platform/file_operations.h"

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
} // namespace

QString PartialName(const QString& output, const QString& marker) {
    // Windows takes either separator.
    const qsizetype slash =
        std::max(output.lastIndexOf(QLatin1Char('/')), output.lastIndexOf(PathSeparator()));
    const QString folder = output.left(slash + 1);
    const QString name = output.mid(slash + 1);
    const QString ending = QLatin1Char('.') + marker;
    return folder + FittingStart(name, MaxFileNameLength - FileNameLength(ending)) + ending;
}

PartialOutput CreatePartialOutput(const QString& output) {
    return CreatePartialOutput(output, QStringLiteral(".part"));
}

PartialOutput CreatePartialOutput(const QString& output, const QString& ending) {
    int error = FileExistsError;
    for (int i = 0; i < NameTries && error == FileExistsError; ++i) {
        // Made new, never through a link or over anything: the encoder then writes into a file
        // that is ours.
        const QString path = PartialName(output, RandomLettersText() + ending);
        error = CreateNewFile(path);
        if (error == 0)
            return {path, 0};
    }
    return {{}, error};
}
