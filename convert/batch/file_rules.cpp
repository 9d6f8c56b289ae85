#include "convert/batch/file_rules.h"

#include "common/path_helpers.h"
#include "convert/media/avi_file.h"
#include "convert/media/mp4_file.h"
#include "platform/system/file_operations.h"
#include "platform/system/process_launcher.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The folder an output goes into, as the system writes paths, for the user to read.
QString FolderOf(const QString& output) {
    return QDir::toNativeSeparators(QFileInfo(output).absolutePath());
}

// Why the source cannot be converted before the encoder is asked, or empty text.
QString SourceRefusal(const QString& source) {
    if (!QFileInfo::exists(source))
        return QStringLiteral("it no longer exists");
    return {};
}

// Why no file can be written in the output's folder, or empty text.
QString FolderWriteRefusal(const QString& output) {
    const QString folder = FolderOf(output);
    const int error = FolderWriteError(folder);
    if (error == 0)
        return {};
    return QStringLiteral("its output folder %1 cannot be written to (%2)")
        .arg(folder, SystemErrorText(error));
}

// Why the encoder's run failed, or empty text when it ended well.
QString EncoderRunReason(const RunOutcome& outcome) {
    switch (outcome.kind) {
    case RunOutcome::Kind::NotStarted:
        return QStringLiteral("the encoder could not be started (%1)")
            .arg(SystemErrorText(outcome.detail));
    case RunOutcome::Kind::Signalled:
        return QStringLiteral("the encoder was stopped by signal %1 (%2)")
            .arg(outcome.detail)
            .arg(SignalText(outcome.detail));
    case RunOutcome::Kind::Unknown:
        return QStringLiteral("the encoder's result could not be read");
    case RunOutcome::Kind::Exited:
        break;
    }
    if (outcome.detail != 0)
        return QStringLiteral("the encoder failed with exit code %1").arg(outcome.detail);
    return {};
}

// Why the encoder may have stopped before the picture's end: its sound, which it cannot read,
// was not decoded for it. Empty text when it was, or when the plan knows of no such sound.
QString UndecodedSoundCause(const JobReport& report, const ConversionPlan& plan) {
    if (!plan.soundUnreadable || report.soundDecoded)
        return {};
    if (plan.decodeSound)
        return QStringLiteral("its sound, which the encoder cannot read, could not be decoded by "
                              "ffmpeg first");
    return QStringLiteral("its sound is of a kind the encoder cannot read, and ffmpeg, which "
                          "would decode it first, was not found (install ffmpeg)");
}

// Why a job failed whose server ended before it: its programs may have run on, unseen.
QString ServerEndReason(const RunOutcome& end) {
    if (end.kind == RunOutcome::Kind::Signalled)
        return QStringLiteral("the job server was stopped by signal %1 (%2)")
            .arg(end.detail)
            .arg(SignalText(end.detail));
    if (end.kind == RunOutcome::Kind::Exited && end.detail != 0)
        return QStringLiteral("the job server failed with exit code %1 before the file was done")
            .arg(end.detail);
    return QStringLiteral("the job server ended before the file was done");
}

// Why the file the encoder wrote did not take its final name, or empty text when it did.
QString WrittenFileReason(const JobReport& report, const QString& partial, const QString& output,
                          const ConversionPlan& plan) {
    const QString folder = FolderOf(output);
    switch (report.written) {
    case WrittenFile::FramesMissing: {
        QStringList causes{QStringLiteral("the encoder kept only %1 of its %2 picture frames")
                               .arg(report.pictureFrames)
                               .arg(plan.pictureFrames - plan.missingFrames)};
        if (const QString cause = UndecodedSoundCause(report, plan); !cause.isEmpty())
            causes.append(cause);
        if (report.diskFull)
            causes.append(QStringLiteral("the disk holding %1 is full").arg(folder));
        return causes.join(QStringLiteral("; "));
    }
    case WrittenFile::SoundUndecoded:
        return QStringLiteral("its sound could not be decoded for the encoder: the disk holding %1 "
                              "is full")
            .arg(folder);
    case WrittenFile::Missing:
        if (report.diskFull)
            return QStringLiteral("the encoder could not write its output: the disk holding %1 "
                                  "is full")
                .arg(folder);
        return QStringLiteral("the encoder wrote no output file");
    case WrittenFile::Unreadable:
        return QStringLiteral("the output %1 could not be read to check it: %2")
            .arg(output, SystemErrorText(report.readError));
    case WrittenFile::Unchangeable:
        return QStringLiteral("the output %1 could not be changed to start its sound with its "
                              "picture: %2")
            .arg(output, SystemErrorText(report.readError));
    case WrittenFile::Incomplete:
        if (report.diskFull)
            return QStringLiteral("the output %1 is incomplete: the disk holding it is full")
                .arg(output);
        return QStringLiteral("the output %1 is incomplete (is the disk full?)").arg(output);
    case WrittenFile::Whole:
        break;
    }
    if (report.renameError != 0)
        return QStringLiteral("its output %1 could not be given its name %2 (%3)")
            .arg(partial, output, SystemErrorText(report.renameError));
    return {};
}
} // namespace

QString OwnSourceRefusal(const QString& source, const QString& output) {
    const bool samePath =
        CleanAbsolute(source).compare(CleanAbsolute(output), Qt::CaseInsensitive) == 0;
    const auto sourceFile = IdentityOf(source);
    const bool sameFile = sourceFile && sourceFile == IdentityOf(output);
    if (samePath || sameFile)
        return QStringLiteral("its output would replace the file itself, so it was left as it "
                              "is");
    return {};
}

QString OutputKindRefusal(const QString& output) {
    // The encoder would follow a link and write over whatever it leads to.
    switch (KindAt(output)) {
    case PathKind::Missing:
    case PathKind::PlainFile:
        return {};
    case PathKind::Link:
        return QStringLiteral("its output %1 is a symbolic link, which is not followed; nothing "
                              "was written")
            .arg(output);
    case PathKind::Folder:
        return QStringLiteral("its output %1 is a folder; nothing was written").arg(output);
    case PathKind::Other:
        break;
    }
    return QStringLiteral("its output %1 is not a plain file; nothing was written").arg(output);
}

QString JobFailureReason(const JobReport& report, const QString& partial, const QString& output,
                         const ConversionPlan& plan) {
    if (report.serverEnd)
        return ServerEndReason(*report.serverEnd);
    QString reason =
        report.framesUncopied
            ? QStringLiteral("its frames stand unevenly apart, and ffmpeg could not copy them "
                             "at an even rate for the encoder, which would have put them out of "
                             "step with the sound")
            : EncoderRunReason(report.encoder);
    if (reason.isEmpty())
        reason = WrittenFileReason(report, partial, output, plan);
    else if (report.diskFull)
        reason += QStringLiteral("; the disk holding %1 is full").arg(FolderOf(output));
    if (!reason.isEmpty() && report.removeError != 0)
        reason += QStringLiteral("; its partial file %1 could not be removed (%2)")
                      .arg(partial, SystemErrorText(report.removeError));
    return reason;
}

QString OutputFolderRefusal(const QString& folderText) {
    if (IsFolder(folderText))
        return {};
    return QStringLiteral("the output folder \"%1\" does not exist").arg(folderText);
}

bool AlreadyConverted(const QString& source, const QString& output) {
    const QFileInfo converted(output);
    return converted.isFile() && converted.size() > 0 &&
           converted.lastModified() >= QFileInfo(source).lastModified() &&
           CheckFileBytes(output, IsWholeAvi);
}

void FileRules::TellSound(FileEnd& end, const ConversionPlan& plan, bool outOfStep) {
    // The output's header is read once; the source only when the output holds no sound.
    std::optional<double> sound;
    CheckFileBytes(end.output, [&sound](const ByteSource& file) {
        sound = AviSoundSeconds(file);
        return true;
    });
    end.withoutSound =
        !sound && (plan.soundUnknown || CheckFileBytes(end.source, Mp4HasSoundTrack));
    if (sound && plan.soundSeconds > 0) {
        end.soundCut = SoundCutShort(plan.soundSeconds, *sound);
        end.outOfStep = outOfStep;
    }
}

FileRules::Earlier FileRules::earlier(const QString& source) const {
    if (m_converted.contains(source))
        return Earlier::Converted;
    return m_failed.contains(source) ? Earlier::Failed : Earlier::None;
}

bool FileRules::mustWait(const QString& source, const QString& output) const {
    if (m_running.empty())
        return false;
    const FileKeys sourceKeys = KeysOf(source);
    const FileKeys outputKeys = KeysOf(output);
    for (const Running& file : m_running) {
        // A source may be another file's output not written yet, through a link; an output may
        // be a running file's source, which the listed-file rule then refuses all the same.
        if (MayBeOneFile(sourceKeys, file.sourceKeys) ||
            MayBeOneFile(outputKeys, file.outputKeys) ||
            MayBeOneFile(sourceKeys, file.outputKeys) || MayBeOneFile(outputKeys, file.sourceKeys))
            return true;
    }
    return false;
}

QString FileRules::refusal(const QString& source, const QString& output, const OutputChoice& choice,
                           const QStringList& entries, quint64 revision) {
    // The folder may be gone since the batch began; a stale folder text must not send the
    // output elsewhere, such as to the root folder.
    if (choice.toFolder) {
        const QString reason = OutputFolderRefusal(choice.folderText);
        if (!reason.isEmpty())
            return reason;
    }
    QString reason = SourceRefusal(source);
    if (!reason.isEmpty())
        return reason;
    reason = OwnSourceRefusal(source, output);
    if (!reason.isEmpty())
        return reason;
    const QString listed = m_listed.replacedBy(output, entries, revision);
    if (!listed.isEmpty())
        return QStringLiteral("its output would replace %1, which is in the list; nothing was "
                              "written")
            .arg(listed);
    reason = OutputKindRefusal(output);
    if (!reason.isEmpty())
        return reason;
    if (m_claimed.contains(output))
        return QStringLiteral("its output %1 was already written by an earlier file of this "
                              "batch, and was kept")
            .arg(output);
    return FolderWriteRefusal(output);
}

void FileRules::started(const QString& source, const QString& output) {
    m_running.push_back(
        {source, output, KeysOf(source), KeysOf(output), IdentityIfLinkedElsewhere(output)});
}

void FileRules::stopRunning(const QString& source) {
    std::erase_if(m_running, [&source](const Running& file) { return file.source == source; });
}

FileEnd FileRules::ended(const QString& source, const QString& output, const QString& partial,
                         const JobReport& report, const ConversionPlan& plan) {
    const auto running =
        std::find_if(m_running.begin(), m_running.end(),
                     [&source](const Running& file) { return file.source == source; });
    // The other names of a file the output stood on stay claimed too, now that a new file has
    // taken over the name.
    std::optional<FileIdentity> formerOutput;
    if (running != m_running.end()) {
        formerOutput = running->sharedOutput;
        m_running.erase(running);
    }

    QString reason = JobFailureReason(report, partial, output, plan);
    // A source taken away while the encoder read it makes the encoder fail.
    if (!reason.isEmpty() && !QFileInfo::exists(source))
        reason = SourceRefusal(source);
    if (!reason.isEmpty())
        return failed(source, output, reason);

    m_claimed.add(output);
    if (formerOutput)
        m_claimed.addFile(*formerOutput);
    m_converted.add(source);
    FileEnd end{FileEnd::Kind::Converted, source, output, {}};
    TellSound(end, plan,
              (plan.startsApart && !report.soundDecoded) ||
                  (plan.unevenFrames && plan.frameRate.isEmpty()));
    end.notes = plan.notes;
    if (report.pictureFrames >= 0 && quint64(report.pictureFrames) < plan.pictureFrames) {
        end.framesKept = report.pictureFrames;
        end.framesListed = qint64(plan.pictureFrames);
        end.framesMissingInSource = plan.missingFrames > 0;
    }
    return end;
}

FileEnd FileRules::failed(const QString& source, const QString& output, const QString& reason) {
    stopRunning(source);
    m_failed.add(source);
    return {FileEnd::Kind::Failed, source, output, reason, false};
}

FileEnd FileRules::skipped(const QString& source, const QString& output,
                           const ConversionPlan& plan) {
    m_claimed.add(output);
    m_converted.add(source);
    FileEnd end{FileEnd::Kind::Skipped, source, output, {}};
    // Whether it was lined up when it was made is not known; its lengths still tell.
    TellSound(end, plan, false);
    end.notes = plan.notes;
    return end;
}

FileEnd FileRules::repeated(const QString& source, const QString& output, Earlier earlier) const {
    FileEnd end{FileEnd::Kind::Repeated, source, output, {}, false};
    end.earlierFailed = earlier == Earlier::Failed;
    return end;
}
