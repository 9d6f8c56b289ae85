/*
 * Collects each file's outcome into the report's lists and turns the report into the end-of-batch
 * message. add sorts a FileEnd by its kind: a converted file may land in several lists at once, a
 * failure keeps its reason, and a repeated file goes by whether its earlier try failed.
 * BatchEndMessage puts one section per non-empty list after "Done.", in a fixed order.
 */
#include "convert/batch/batch_report.h"

#include <algorithm>

namespace {
void AppendSection(QString& message, const QString& heading, const QStringList& lines) {
    // Empty lists add no heading, so a batch with nothing to report ends with just "Done.".
    if (lines.isEmpty())
        return;
    message += QStringLiteral("\n\n") + heading;
    // At most MaxListedFiles lines are shown; with three more lines than that, the section ends
    // with "and 3 more".
    const qsizetype listed = std::min<qsizetype>(lines.size(), MaxListedFiles);
    for (qsizetype i = 0; i < listed; ++i)
        message += QLatin1Char('\n') + lines[i];
    if (lines.size() > listed)
        message += QStringLiteral("\nand %1 more").arg(lines.size() - listed);
}
} // namespace

void BatchReport::add(const FileEnd& end) {
    switch (end.kind) {
    case FileEnd::Kind::Converted:
        if (end.withoutSound)
            withoutSound.append(end.source);
        if (end.soundCut)
            soundCut.append(end.source);
        if (end.outOfStep)
            outOfStep.append(end.source);
        // A negative framesKept marks no shortfall; zero or more adds the source with the note
        // framesNote gives.
        if (end.framesKept >= 0)
            framesShort.append(end.source + QStringLiteral(": ") + end.framesNote());
        if (!end.notes.isEmpty())
            withNotes.append(end.source + QStringLiteral(": ") +
                             end.notes.join(QStringLiteral("; ")));
        break;
    case FileEnd::Kind::Failed:
        failed.append({end.source, end.reason});
        break;
    case FileEnd::Kind::Repeated:
        (end.earlierFailed ? repeatedFailed : repeated).append(end.source);
        break;
    case FileEnd::Kind::Skipped:
        // Skipped files appear in no list.
        break;
    }
}

QString BatchEndMessage(const BatchReport& report) {
    QString message = QStringLiteral("Done.");
    QStringList failures;
    // Each failure line becomes the file followed by its reason.
    for (const FailedFile& file : report.failed)
        failures.append(file.source + QStringLiteral(": ") + file.reason);
    AppendSection(message,
                  QStringLiteral("%1 of %2 file(s) could not be converted:")
                      .arg(report.failed.size())
                      .arg(report.handled),
                  failures);
    AppendSection(message,
                  QStringLiteral("converted without sound (the encoder cannot read its audio):"),
                  report.withoutSound);
    AppendSection(message,
                  QStringLiteral("converted with much less sound than the source (its sound is "
                                 "damaged or starts after the picture ends):"),
                  report.soundCut);
    AppendSection(message,
                  QStringLiteral("converted with sound out of step with the picture (they start "
                                 "apart, or its frames stand unevenly apart; install ffmpeg to "
                                 "line them up):"),
                  report.outOfStep);
    AppendSection(message,
                  QStringLiteral("converted with fewer picture frames than the source lists:"),
                  report.framesShort);
    AppendSection(message, QStringLiteral("converted, but an AVI cannot hold all of it:"),
                  report.withNotes);
    AppendSection(message, QStringLiteral("listed more than once, converted once:"),
                  report.repeated);
    AppendSection(message,
                  QStringLiteral("listed more than once, failed once and not tried again:"),
                  report.repeatedFailed);
    return message;
}
