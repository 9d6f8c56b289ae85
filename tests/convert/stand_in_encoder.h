#pragma once

#include "support/shell_script.h"

#include <QFile>
#include <QList>
#include <QStringList>

// A shell script put in the encoder's place. It logs every call (the path it was run by, then
// each argument) and then runs the given behaviour, which may use $src (the argument before
// "-o") and $out (the one after it).
class StandInEncoder {
public:
    StandInEncoder(const QString& encoderPath, const QString& logPath, const QString& behaviour)
        : m_logPath(logPath) {
        WriteShellScript(encoderPath,
                         QStringLiteral("{ printf '%s\\n' \"$0\"\n"
                                        "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                                        "  printf '%s\\n' '--end--'; } >> '%1'\n"
                                        "prev=; src=; out=\n"
                                        "for a in \"$@\"; do\n"
                                        "  [ \"$prev\" = -o ] && out=$a\n"
                                        "  [ \"$a\" = -o ] && src=$prev\n"
                                        "  prev=$a\n"
                                        "done\n")
                                 .arg(logPath)
                                 .toUtf8() +
                             behaviour.toUtf8());
    }

    // Every call so far: the path it was run by, then its arguments.
    QList<QStringList> calls() const {
        QFile log(m_logPath);
        QList<QStringList> calls;
        if (!log.open(QIODevice::ReadOnly))
            return calls;
        QStringList current;
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (line == "--end--") {
                calls.append(current);
                current.clear();
            } else {
                current.append(QString::fromUtf8(line));
            }
        }
        return calls;
    }

private:
    QString m_logPath;
};
