/*
 * Decides whether a conversion may write its output and remembers what each conversion of a batch
 * did. refusal runs its checks in a fixed order and returns the first reason found, or an empty
 * string when the output may be written. converted and failed record results: converted claims an
 * output so later files of the batch are refused it, and earlier reports which of the two a source
 * had.
 */
#include "convert/output_guard.h"

QString OwnSourceRefusal(const QString& source, const QString& output) {
    const bool samePath =
        CleanAbsolute(source).compare(CleanAbsolute(output), Qt::CaseInsensitive) == 0;
    // A source whose identity cannot be taken never matches here; only the path comparison can
    // then refuse it.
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

// The checks run in this order: replacing the source, replacing a listed entry, the output's kind,
// then an earlier claim.
QString OutputGuard::refusal(const QString& source, const QString& output,
                             const QStringList& entries, quint64 revision) {
    QString reason = OwnSourceRefusal(source, output);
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
    // Only converted fills m_claimed, so an output whose conversion failed stays free for a later
    // file.
    if (m_claimed.contains(output))
        return QStringLiteral("its output %1 was already written by an earlier file of this "
                              "batch, and was kept")
            .arg(output);
    return {};
}

OutputGuard::Earlier OutputGuard::earlier(const QString& source) const {
    // A source recorded as both converted and failed answers Converted.
    if (m_converted.contains(source))
        return Earlier::Converted;
    return m_failed.contains(source) ? Earlier::Failed : Earlier::None;
}

void OutputGuard::converted(const QString& source, const QString& output) {
    m_claimed.add(output);
    m_converted.add(source);
}

void OutputGuard::failed(const QString& source) {
    m_failed.add(source);
}
