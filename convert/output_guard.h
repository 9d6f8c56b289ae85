#pragma once

#include "convert/file_identity.h"
#include "convert/listed_files.h"
#include "convert/seen_files.h"

#include <QString>
#include <QStringList>

// Decides, file by file in list order, whether an output may be written: never over its own
// source, a listed file, anything that is not a plain file, or an output of this batch.
class OutputGuard {
public:
    // Why output must not be written for source, or empty text. entries and revision are the
    // list as it stands now.
    QString refusal(const QString& source, const QString& output, const QStringList& entries,
                    quint64 revision);
    // Records an output as this batch's, so that no later file replaces it.
    void claim(const QString& output);

private:
    ListedFiles m_listed;
    SeenFiles m_claimed;
};

// The reason to refuse an output that is the source itself, or empty text.
QString OwnSourceRefusal(const QString& source, const QString& output);
// The reason to refuse an output path at which something other than a plain file stands, or
// empty text.
QString OutputKindRefusal(const QString& output);
