#include "convert/partial_output.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
} // namespace

PartialOutput CreatePartialOutput(const QString& output) {
    return CreatePartialOutput(output, QStringLiteral(".part"));
}

PartialOutput CreatePartialOutput(const QString& output, const QString& ending) {
    int error = EEXIST;
    for (int i = 0; i < NameTries && error == EEXIST; ++i) {
        const QString path = output + QLatin1Char('.') + RandomLettersText() + ending;
        // Made new, never through a link or over anything: the encoder then writes into a file
        // that is ours. The mode is the usual one for a new file, as the umask has it.
        const int descriptor = ::open(QFile::encodeName(path).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            return {path, 0};
        }
        error = errno;
    }
    return {{}, error};
}
