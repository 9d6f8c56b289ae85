#include "convert/file_rules.h"

#include "common/path_helpers.h"
#include "convert/avi_file.h"
#include "convert/mp4_file.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Empty text when the file at path can be opened for reading, or why it cannot.
QString ReadRefusal(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return SystemError(errno);
    ::close(descriptor);
    return {};
}
// Why the source cannot be converted before the encoder is asked, or empty text.
QString SourceRefusal(const QString& source) {
    if (!QFileInfo::exists(source))
        return QStringLiteral("it no longer exists");
    return {};
}

// Why no file can be written in the output's folder, or empty text.
QString FolderWriteRefusal(const QString& output) {
    const QString folder = QFileInfo(output).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return {};
    const int error = errno;
    return QStringLiteral("its output folder %1 cannot be written to (%2)")
        .arg(folder, SystemError(error));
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

QString EncoderFailureReason(const RunOutcome& outcome, const QString& written,
                             const QString& output) {
    const QString named = output.isEmpty() ? written : output;
    switch (outcome.kind) {
    case RunOutcome::Kind::NotStarted:
        return QStringLiteral("the encoder could not be started (%1)")
            .arg(SystemError(outcome.detail));
    case RunOutcome::Kind::Signalled:
        return QStringLiteral("the encoder was stopped by signal %1 (%2)")
            .arg(outcome.detail)
            .arg(QString::fromLocal8Bit(strsignal(outcome.detail)));
    case RunOutcome::Kind::Unknown:
        return QStringLiteral("the encoder's result could not be read");
    case RunOutcome::Kind::Exited:
        break;
    }
    if (outcome.detail != 0)
        return QStringLiteral("the encoder failed with exit code %1").arg(outcome.detail);
    const QFileInfo file(written);
    if (!file.isFile() || file.size() == 0)
        return QStringLiteral("the encoder wrote no output file");
    // The encoder ends well even when the disk filled up under it; only a whole file counts.
    if (!CheckFileBytes(written, IsWholeAvi)) {
        const QString unreadable = ReadRefusal(written);
        if (!unreadable.isEmpty())
            return QStringLiteral("the output %1 could not be read to check it: %2")
                .arg(named, unreadable);
        return QStringLiteral("the output %1 is incomplete (is the disk full?)").arg(named);
    }
    return {};
}

QString OutputFolderRefusal(const QString& folderText) {
    if (IsFolder(folderText))
        return {};
    return QStringLiteral("the output folder \"%1\" does not exist").arg(folderText);
}

bool ConvertedWithoutSound(const QString& source, const QString& output) {
    return CheckFileBytes(source, Mp4HasSoundTrack) && !CheckFileBytes(output, AviHasSoundStream);
}

bool AlreadyConverted(const QString& source, const QString& output) {
    const QFileInfo converted(output);
    return converted.isFile() && converted.size() > 0 &&
           converted.lastModified() >= QFileInfo(source).lastModified() &&
           CheckFileBytes(output, IsWholeAvi);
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

FileEnd FileRules::ended(const QString& source, const QString& output, const RunOutcome& outcome,
                         const QString& written, const ConversionPlan& plan) {
    const auto running =
        std::find_if(m_running.begin(), m_running.end(),
                     [&source](const Running& file) { return file.source == source; });
    // The other names of a file the output stood on stay claimed too, whether the encoder wrote
    // that file in place, as the window has it do, or a new file took over the name.
    std::optional<FileIdentity> formerOutput;
    if (running != m_running.end()) {
        formerOutput = running->sharedOutput;
        m_running.erase(running);
    }

    const QString writtenPath = written.isEmpty() ? output : written;
    QString reason = EncoderFailureReason(outcome, writtenPath, output);
    if (writtenPath != output) {
        if (reason.isEmpty() && std::rename(QFile::encodeName(writtenPath).constData(),
                                            QFile::encodeName(output).constData()) != 0)
            reason = QStringLiteral("its output could not be given its name %1 (%2)")
                         .arg(output, SystemError(errno));
        if (!reason.isEmpty())
            QFile::remove(writtenPath);
    }
    // A source taken away while the encoder read it makes the encoder fail.
    if (!reason.isEmpty() && !QFileInfo::exists(source))
        reason = SourceRefusal(source);
    if (!reason.isEmpty())
        return failed(source, output, reason);

    m_claimed.add(output);
    if (formerOutput)
        m_claimed.addFile(*formerOutput);
    m_converted.add(source);
    // The output's header is read once; the source only when the output holds no sound.
    std::optional<double> sound;
    CheckFileBytes(output, [&sound](const ByteSource& file) {
        sound = AviSoundSeconds(file);
        return true;
    });
    FileEnd end{FileEnd::Kind::Converted, source, output, {}};
    end.withoutSound = !sound && CheckFileBytes(source, Mp4HasSoundTrack);
    if (sound && plan.soundSeconds > 0) {
        end.soundCut = SoundCutShort(plan.soundSeconds, *sound);
        end.outOfStep = plan.startsApart && !plan.decodeSound;
    }
    return end;
}

FileEnd FileRules::failed(const QString& source, const QString& output, const QString& reason) {
    stopRunning(source);
    m_failed.add(source);
    return {FileEnd::Kind::Failed, source, output, reason, false};
}

FileEnd FileRules::skipped(const QString& source, const QString& output) {
    m_claimed.add(output);
    m_converted.add(source);
    return {FileEnd::Kind::Skipped, source, output, {}, ConvertedWithoutSound(source, output)};
}

FileEnd FileRules::repeated(const QString& source, const QString& output) const {
    return {FileEnd::Kind::Repeated, source, output, {}, false};
}
