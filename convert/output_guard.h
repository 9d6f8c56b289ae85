#pragma once

#include "convert/file_identity.h"
#include "convert/listed_files.h"
#include "convert/seen_files.h"

#include <QString>
#include <QStringList>

// What a batch has decided, file by file in list order, so that the window's batch and the
// command line decide every file alike: an output is never written over its own source, a
// listed file, anything that is not a plain file, or an output of this batch; a source listed
// again is converted once and a failed one is not tried again.
class OutputGuard {
public:
    // What became of an earlier entry of the same source.
    enum class Earlier { None, Converted, Failed };
    Earlier earlier(const QString& source) const;

    // Why output must not be written for source, or empty text. entries and revision are the
    // list as it stands now.
    QString refusal(const QString& source, const QString& output, const QStringList& entries,
                    quint64 revision);
    // Records a converted source and its output, which no later file may replace.
    void converted(const QString& source, const QString& output);
    // Records a source that could not be converted.
    void failed(const QString& source);

private:
    ListedFiles m_listed;
    SeenFiles m_claimed;
    SeenFiles m_converted;
    SeenFiles m_failed;
};

// The reason to refuse an output that is the source itself, or empty text.
QString OwnSourceRefusal(const QString& source, const QString& output);
// The reason to refuse an output path at which something other than a plain file stands, or
// empty text.
QString OutputKindRefusal(const QString& output);
