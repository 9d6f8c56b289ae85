#pragma once

#include "support/shell_script.h"

#include <QFile>
#include <QList>
#include <QStringList>

// A stand-in behaviour that writes a whole AVI file, as far as its chunks go: an empty header
// list and a movie list of one chunk, which holds the source path as a trace of which file
// produced it. "write_whole_avi sound" gives its header list a sound stream.
inline const char* WriteWholeAvi = "write_whole_avi";

// The source path traced in an output of WriteWholeAvi; empty when there is none.
inline QByteArray TraceIn(const QString& output) {
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // After the movie list's and its chunk's headers.
    const QByteArray bytes = file.readAll();
    const qsizetype movie = bytes.indexOf("movi00dc");
    if (movie < 0)
        return {};
    QByteArray trace = bytes.mid(movie + 12);
    if (trace.endsWith('\0'))
        trace.chop(1);
    return trace;
}

// A shell script put in the encoder's place. It logs every call (the path it was run by, then
// each argument) in one write, so that stand-ins running side by side never interleave their
// records, and then runs the given behaviour, which may use $src (the argument before
// "-o"), $out (the one after it) and write_whole_avi.
class StandInEncoder {
public:
    StandInEncoder(const QString& encoderPath, const QString& logPath, const QString& behaviour)
        : m_logPath(logPath) {
        WriteShellScript(encoderPath,
                         QStringLiteral("record=$(printf '%s\\n' \"$0\"\n"
                                        "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
                                        "  printf '%s' '--end--')\n"
                                        "printf '%s\\n' \"$record\" >> '")
                                 .toUtf8() +
                             logPath.toUtf8() +
                             QStringLiteral("'\n"
                                            "prev=; src=; out=\n"
                                            "for a in \"$@\"; do\n"
                                            "  [ \"$prev\" = -o ] && out=$a\n"
                                            "  [ \"$a\" = -o ] && src=$prev\n"
                                            "  prev=$a\n"
                                            "done\n"
                                            "write_whole_avi() {\n"
                                            "  n=$(printf '%s' \"$src\" | wc -c)\n"
                                            "  movi=$((12 + n + n % 2))\n"
                                            "  byte() { printf \"\\\\$(printf '%03o' "
                                            "$(( ($1 >> $2) & 255 )))\"; }\n"
                                            "  le32() { byte $1 0; byte $1 8\n"
                                            "    byte $1 16; byte $1 24; }\n"
                                            "  hdrl=4; [ \"$1\" = sound ] && hdrl=28\n"
                                            "  { printf RIFF; le32 $((20 + hdrl + movi))\n"
                                            "    printf 'AVI LIST'; le32 $hdrl; printf hdrl\n"
                                            "    if [ $hdrl = 28 ]; then printf LIST; le32 16\n"
                                            "      printf strlstrh; le32 4; printf auds; fi\n"
                                            "    printf LIST; le32 $movi\n"
                                            "    printf movi00dc; le32 $n\n"
                                            "    printf '%s' \"$src\"\n"
                                            "    if [ $((n % 2)) = 1 ]; then printf '\\000'; fi\n"
                                            "  } > \"$out\"\n"
                                            "}\n")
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
