#pragma once

#include "convert/batch/file_end.h"

#include <QByteArray>
#include <QString>
#include <functional>

class ParallelConversion;

// What a run of "--convert" prints on its standard output: one line per file and a summary, or
// the same as one JSON object per line, and on a terminal a live line beneath them. Writing
// stops at the first failure to write, which is told once on the error stream.
class ConvertReport {
public:
    enum class Style { Lines, Quiet, Json };
    ConvertReport(Style style, int total);

    void fileEnded(const FileEnd& end);
    // A given path or a folder that stands for no file to convert.
    void unusable(const QString& path, const QString& reason);
    // A given path whose bytes are not text: shown quoted, as JSON too.
    void unreadableName(const QByteArray& name, const QString& reason);
    void showLive(const ParallelConversion& conversion);
    void clearLive();
    void summary(int notStarted);

    // Called once, when writing to standard output first fails.
    std::function<void()> writeFailed;
    bool writingFailed() const { return !m_writeFailure.isEmpty(); }
    bool watchesProgress() const { return m_live; }
    int failed() const { return m_failed; }

private:
    void write(const QByteArray& bytes);
    // Counts the end and writes its line, with the source shown as given.
    void tell(const FileEnd& end, const QString& shownSource);

    Style m_style;
    bool m_live;
    int m_total;
    bool m_shown = false;
    // Why writing failed, in the system's words; empty while it has not.
    QString m_writeFailure;
    int m_converted = 0;
    int m_failed = 0;
    int m_skipped = 0;
    int m_repeated = 0;
};

// One line of the JSON report for a file's end.
QByteArray JsonLine(const FileEnd& end);
