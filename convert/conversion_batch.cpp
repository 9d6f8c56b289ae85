#include "convert/conversion_batch.h"

#include "app/caption_progress_bar.h"
#include "app/form1.h"
#include "convert/error_report.h"
#include "filelist/file_list_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <cmath>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {
QString CleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file a path names, when it exists.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> IdentityOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

size_t qHash(const FileIdentity& identity, size_t seed = 0) {
    return qHashMulti(seed, identity.device, identity.inode);
}

// The outputs this batch has written, so that a later file never replaces one of them.
class WrittenOutputs {
public:
    void add(const QString& output) {
        m_paths.insert(CleanAbsolute(output));
        if (const auto identity = IdentityOf(output))
            m_files.insert(*identity);
    }

    bool contains(const QString& output) const {
        if (m_paths.contains(CleanAbsolute(output)))
            return true;
        const auto identity = IdentityOf(output);
        return identity && m_files.contains(*identity);
    }

private:
    QSet<QString> m_paths;
    QSet<FileIdentity> m_files;
};
} // namespace

QString EncoderPath(const QString& programFolder, PathStyle style) {
    const QString name =
        style == PathStyle::Windows ? QStringLiteral("mencoder.exe") : QStringLiteral("mencoder");
    return programFolder + PathSeparator(style) + name;
}

bool CanRunEncoder(const QString& encoderPath) {
    const QFileInfo encoder(encoderPath);
    return encoder.isFile() && encoder.isExecutable();
}

QString AsFileOperand(const QString& path) {
    // Only a relative path can begin like an option ("-x") or a stream address ("dvd://");
    // "./" keeps it naming the same file.
    if (QDir::isAbsolutePath(path))
        return path;
    return QStringLiteral("./") + path;
}

QStringList EncoderArguments(const QString& source, const QString& output) {
    return {QStringLiteral("-oac"), QStringLiteral("pcm"), QStringLiteral("-ovc"),
            QStringLiteral("copy"), AsFileOperand(source), QStringLiteral("-o"),
            AsFileOperand(output)};
}

QString OutputInFolder(const QString& folder, const QString& output, PathStyle style) {
    const QChar separator = PathSeparator(style);
    return CollapseDoubleBackslashes(
        folder + separator + separator + GetFileNamePart(output, style), style);
}

int BarPositionFor(int index, int count) {
    return static_cast<int>(std::trunc(static_cast<double>(index) / count * 100.0));
}

QString EncoderFailureReason(const RunOutcome& outcome, const QString& output) {
    switch (outcome.kind) {
    case RunOutcome::Kind::NotStarted:
        return QStringLiteral("the encoder could not be started (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(outcome.detail)));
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
    const QFileInfo written(output);
    if (!written.isFile() || written.size() == 0)
        return QStringLiteral("the encoder wrote no output file");
    return {};
}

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

QString BatchEndMessage(const QList<FailedFile>& failed, int handled) {
    QString message = QStringLiteral("Done.");
    if (failed.isEmpty())
        return message;
    message += QStringLiteral("\n\n%1 of %2 file(s) could not be converted:")
                   .arg(failed.size())
                   .arg(handled);
    const qsizetype listed = std::min<qsizetype>(failed.size(), MaxListedFailures);
    for (qsizetype i = 0; i < listed; ++i)
        message += QLatin1Char('\n') + GetFileNamePart(failed[i].source) + QStringLiteral(": ") +
                   failed[i].reason;
    if (failed.size() > listed)
        message += QStringLiteral("\nand %1 more").arg(failed.size() - listed);
    return message;
}

void RunConversionBatch(Form1& form) {
    GuardedProcedure guard(form.prompts(), FormLocation(QStringLiteral("PushButton2_Click")));
    const auto tell = [&form](const QString& text) {
        form.prompts().showMessage(form.shortTitle(), text, Prompts::Icon::None);
    };
    FileListModel& list = form.fileList();
    CaptionProgressBar& bar = *form.ProgressBar1;

    if (guard.test(100, [&] { return form.IsConverting; }))
        return;
    guard.step(102, [&] { form.IsConverting = true; });

    bool ready = true;
    if (guard.test(104, [&] { return list.count() == 0; })) {
        guard.step(152, [&] { tell(QStringLiteral("No files added.")); });
        ready = false;
    } else if (!guard.test(106, [&] {
                   return IsFolder(form.Text1->text()) || form.Option2->isChecked();
               })) {
        guard.step(150, [&] {
            tell(QStringLiteral("Folder does not exist. Please select another folder."));
        });
        ready = false;
    }

    // Without a runnable encoder every file would fail the same way; say so once instead.
    QString encoder;
    if (ready && !guard.test(108, [&] {
            encoder = EncoderPath(form.programFolder());
            return CanRunEncoder(encoder);
        })) {
        guard.step(108, [&] { tell(QStringLiteral("Encoder not found: ") + encoder); });
        ready = false;
    }

    if (ready) {
        int total = 0;
        guard.step(108, [&] { total = list.count(); });
        QList<FailedFile> failed;
        int handled = 0;
        WrittenOutputs written;

        for (int i = 1; i <= total; ++i) {
            guard.step(110, [&] { form.setMousePointer(Form1::BusyPointer); });
            // An entry removed since the batch began is skipped; nothing stands in for it.
            bool present = false;
            QString source;
            guard.step(112, [&] {
                present = i <= list.count();
                if (present)
                    source = list.text(i);
            });
            if (!present)
                continue;
            guard.step(114, [&] { bar.setPosition(BarPositionFor(i, list.count())); });
            guard.step(116, [&] {
                bar.setCaption(QStringLiteral("Processing: ") + GetFileNamePart(source));
            });
            guard.step(118, [] { QCoreApplication::processEvents(); });
            QString extension;
            guard.step(120, [&] { extension = QStringLiteral("avi"); });
            QString output;
            guard.step(122,
                       [&] { output = StripExtension(source) + QLatin1Char('.') + extension; });
            if (guard.test(124, [&] { return form.Option1->isChecked(); })) {
                guard.step(126, [&] { output = OutputInFolder(form.Text1->text(), output); });
            } else if (guard.test(128, [&] { return form.Option2->isChecked(); })) {
                guard.step(130, [&] { output = OutputInFolder(GetFolderPart(source), output); });
            }
            QString program;
            guard.step(132, [&] { program = EncoderPath(form.programFolder()); });
            QStringList arguments;
            guard.step(134, [&] { arguments = EncoderArguments(source, output); });
            guard.step(138, [&] {
                ++handled;
                QString reason = OwnSourceRefusal(source, output);
                if (reason.isEmpty() && written.contains(output))
                    reason = QStringLiteral("its output %1 was already written by an earlier "
                                            "file of this batch, and was kept")
                                 .arg(output);
                if (reason.isEmpty()) {
                    try {
                        const RunOutcome outcome =
                            RunAndWait(program, arguments, 0, &bar, bar.caption(), bar.position(),
                                       list.count());
                        reason = EncoderFailureReason(outcome, output);
                    } catch (...) {
                        failed.append({source, QStringLiteral("the wait for the encoder failed")});
                        throw;
                    }
                    if (reason.isEmpty())
                        written.add(output);
                }
                if (!reason.isEmpty())
                    failed.append({source, reason});
            });
        }

        guard.step(142, [&] { form.setMousePointer(Form1::DefaultPointer); });
        guard.step(144, [&] { bar.setPosition(0); });
        guard.step(146, [&] { bar.setCaption(QStringLiteral("Progress Bar")); });
        guard.step(148, [&] { tell(BatchEndMessage(failed, handled)); });
    }
    guard.step(154, [&] { form.IsConverting = false; });
}
