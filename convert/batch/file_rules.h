#pragma once

#include "convert/batch/batch_host.h"
#include "convert/batch/file_end.h"
#include "convert/batch/file_identity.h"
#include "convert/batch/listed_files.h"
#include "convert/batch/seen_files.h"
#include "convert/job/job_command.h"
#include "convert/media/conversion_plan.h"

#include <QString>
#include <QStringList>
#include <vector>

// The one rule for every file of a batch, however many encoders run: the window asks it about
// each entry one after the other, the command line about several at once. An output is never
// written over its own source, a listed file, anything that is not a plain file, or an output
// of this batch; a source listed again is converted once and a failed one is not tried again.
// Files are known by path and by identity, running ones included, so that files run side by
// side are decided exactly as they would be one after the other.
class FileRules {
public:
    // What an earlier entry of the same source decided.
    enum class Earlier {
        None,
        // Converted it: this entry is told as repeated.
        Converted,
        // Failed with it: this entry is told as repeated, and the source is not tried again.
        Failed
    };
    Earlier earlier(const QString& source) const;

    // True while a running file may be this one's source or output, or the other way round:
    // deciding it now could differ from deciding it after that file. Never true when files run
    // one after the other.
    bool mustWait(const QString& source, const QString& output) const;

    // Why output must not be written for source, or empty text. choice is the save option as it
    // stands now; entries and revision are the list as it stands now. A source that no longer
    // exists and an output folder that cannot be written to are refused too.
    QString refusal(const QString& source, const QString& output, const OutputChoice& choice,
                    const QStringList& entries, quint64 revision);

    // Records that the encoder now writes source's output. Call before it starts writing.
    void started(const QString& source, const QString& output);

    // Decides how a started file ended, from its job's report: output is its final name,
    // which a whole file has taken; partial is where the encoder wrote. plan is how it was
    // converted, against which the output's sound is checked.
    FileEnd ended(const QString& source, const QString& output, const QString& partial,
                  const JobReport& report, const ConversionPlan& plan);
    // Records a file that failed before or without its encoder ending, for reason.
    FileEnd failed(const QString& source, const QString& output, const QString& reason);
    // The end of an entry whose source an earlier entry converted or failed with, as earlier says.
    FileEnd repeated(const QString& source, const QString& output, Earlier earlier) const;
    // Records a source whose output already stands converted, which is kept as if written now;
    // plan is the source's, against which the output's sound is checked.
    FileEnd skipped(const QString& source, const QString& output, const ConversionPlan& plan);

private:
    struct Running {
        QString source;
        QString output;
        FileKeys sourceKeys;
        FileKeys outputKeys;
        // The file at the output when it started, if it has other names that keep it.
        std::optional<FileIdentity> sharedOutput;
    };
    void stopRunning(const QString& source);
    // Says in end what its output's sound lacks against the source's, as planned by plan;
    // outOfStep when sound and picture were left apart.
    static void TellSound(FileEnd& end, const ConversionPlan& plan, bool outOfStep);

    ListedFiles m_listed;
    SeenFiles m_claimed;
    SeenFiles m_converted;
    SeenFiles m_failed;
    std::vector<Running> m_running;
};

// The reason to refuse an output that is the source itself, or empty text.
QString OwnSourceRefusal(const QString& source, const QString& output);
// The reason to refuse an output path at which something other than a plain file stands, or
// empty text.
QString OutputKindRefusal(const QString& output);
// Why a file could not be converted, from its job's report, or empty text when it was:
// the encoder did not start or end well, or the file it wrote at partial is missing, unreadable,
// not a whole AVI, lost picture frames, or could not take its final name output. A partial file
// left behind is named too. The plan tells how many frames the source holds and why some may
// have been lost.
QString JobFailureReason(const JobReport& report, const QString& partial, const QString& output,
                         const ConversionPlan& plan = {});
// The reason to refuse a file when the folder text of "Save results to this folder" names no
// folder, or empty text.
QString OutputFolderRefusal(const QString& folderText);
// True when output is a whole AVI file no older than source: a conversion of it that need not
// be done again.
bool AlreadyConverted(const QString& source, const QString& output);
