/*
 * Turns each file's end into a report line on standard output and counts every kind of end for the
 * closing summary. In Lines style the line is text, in Quiet style only failures are printed, and
 * in Json style each line is a compact JSON object. fileEnded, unusable and unreadableName all
 * pass through tell, which counts before it decides whether to print, so Quiet and Json runs still
 * feed the summary and failed(). On a terminal in Lines style, showLive keeps one progress line
 * that is rewritten in place, and clearLive wipes it before any other line goes out. Every byte
 * goes through write, which stops all output after the first failure to write.
 */
#include "app/convert_report.h"

#include "app/error_stream.h"
#include "app/name_quoting.h"
#include "convert/batch/parallel_conversion.h"
#include "platform/system/standard_output.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {
// Skipped breaks out to the return after the switch, so every path returns a name.
const char* StatusName(FileEnd::Kind kind) {
    switch (kind) {
    case FileEnd::Kind::Converted:
        return "converted";
    case FileEnd::Kind::Failed:
        return "failed";
    case FileEnd::Kind::Repeated:
        return "repeated";
    case FileEnd::Kind::Skipped:
        break;
    }
    return "skipped";
}

// A reason keeps to its line: what control characters a name in it holds become "?".
QString OnOneLine(QString text) {
    // Newlines and tabs are Other_Control too, so a reason such as "bad\nname" comes out as
    // "bad?name" on a single report line.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return text;
}

// What became of the sound of a file with an output, as the JSON field "sound" names it.
const char* SoundName(const FileEnd& end) {
    // Checked in this order, so a file whose sound is both cut short and out of step is reported
    // as "cut short"; no sound at all outranks both.
    if (end.withoutSound)
        return "none";
    if (end.soundCut)
        return "cut short";
    if (end.outOfStep)
        return "out of step";
    return "kept";
}

// What a converted file's sound is not, when it is not all it should be.
QString SoundNote(const FileEnd& end) {
    // The same order as SoundName, so the text note and the JSON "sound" field name the same
    // trouble.
    if (end.withoutSound)
        return QStringLiteral("without sound: the encoder cannot read its audio");
    if (end.soundCut)
        return QStringLiteral("much less sound than the source");
    if (end.outOfStep)
        return QStringLiteral("sound out of step with the picture");
    return {};
}

// The note that follows a converted file: what became of its sound and what the AVI cannot
// hold, in one pair of brackets.
QString Note(const FileEnd& end) {
    // The sound note goes first. For example, sound cut short and one other note "X" give " (much
    // less sound than the source; X)"; with no notes at all the result is empty, and the "ok" line
    // ends at the output name.
    QStringList notes = end.allNotes();
    if (const QString sound = SoundNote(end); !sound.isEmpty())
        notes.prepend(sound);
    if (notes.isEmpty())
        return {};
    return QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + QLatin1Char(')');
}

// The source arrives already in its shown form, while the output is quoted here. Only a failure's
// reason is forced onto one line.
QString TextLine(const FileEnd& end, const QString& source) {
    const QString output = QuotedName(end.output);
    switch (end.kind) {
    case FileEnd::Kind::Converted:
        return QStringLiteral("ok %1 -> %2%3").arg(source, output, Note(end));
    case FileEnd::Kind::Failed:
        return QStringLiteral("failed %1: %2").arg(source, OnOneLine(end.reason));
    case FileEnd::Kind::Repeated:
        if (end.earlierFailed)
            return QStringLiteral("repeated %1: listed more than once, failed once and not tried "
                                  "again")
                .arg(source);
        return QStringLiteral("repeated %1: listed more than once, converted once").arg(source);
    case FileEnd::Kind::Skipped:
        break;
    }
    // Skipped falls out of the switch to here.
    return QStringLiteral("skipped %1 -> %2 (already converted)").arg(source, output);
}
} // namespace

// Failed and Repeated ends have no output, so their sound and notes fields are JSON null rather
// than left out, and every line carries the same keys. A compact document plus '\n' keeps one
// object per line.
QByteArray JsonLine(const FileEnd& end) {
    const bool hasOutput =
        end.kind == FileEnd::Kind::Converted || end.kind == FileEnd::Kind::Skipped;
    const QJsonObject line{
        {QStringLiteral("source"), end.source},
        {QStringLiteral("output"), end.output},
        {QStringLiteral("status"), QString::fromLatin1(StatusName(end.kind))},
        {QStringLiteral("reason"), end.reason},
        {QStringLiteral("sound_kept"), hasOutput ? QJsonValue(!end.withoutSound) : QJsonValue()},
        {QStringLiteral("sound"),
         hasOutput ? QJsonValue(QString::fromLatin1(SoundName(end))) : QJsonValue()},
        {QStringLiteral("notes"),
         hasOutput ? QJsonValue(QJsonArray::fromStringList(end.allNotes())) : QJsonValue()},
        {QStringLiteral("seconds"), end.seconds}};
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// The live line is used only in Lines style on a terminal, so it never reaches a file, a pipe, a
// Quiet run or a JSON stream.
ConvertReport::ConvertReport(Style style, int total)
    : m_style(style), m_live(style == Style::Lines && StandardOutputIsTerminal()), m_total(total) {}

void ConvertReport::fileEnded(const FileEnd& end) {
    tell(end, QuotedName(end.source));
}

// The raw bytes are quoted both for the text line and for the JSON "source" field; every other
// field of the FileEnd keeps its default.
void ConvertReport::unreadableName(const QByteArray& name, const QString& reason) {
    FileEnd end;
    end.source = QuotedName(name);
    end.reason = reason;
    tell(end, end.source);
}

// Counting comes before any early return, so lines that Quiet or Json style prints differently, or
// not at all, are still counted.
void ConvertReport::tell(const FileEnd& end, const QString& shownSource) {
    switch (end.kind) {
    case FileEnd::Kind::Converted:
        ++m_converted;
        break;
    case FileEnd::Kind::Failed:
        ++m_failed;
        break;
    case FileEnd::Kind::Repeated:
        ++m_repeated;
        break;
    case FileEnd::Kind::Skipped:
        ++m_skipped;
        break;
    }
    // Json style writes without calling clearLive, because a live line is shown only in Lines
    // style.
    if (m_style == Style::Json) {
        write(JsonLine(end));
        return;
    }
    if (m_style == Style::Quiet && end.kind != FileEnd::Kind::Failed)
        return;
    // The live line has no newline, so it is wiped first; otherwise the report line would be
    // written after the progress text on the same row.
    clearLive();
    write(TextLine(end, shownSource).toUtf8() + '\n');
}

// The path is quoted by fileEnded like any other source.
void ConvertReport::unusable(const QString& path, const QString& reason) {
    FileEnd end;
    end.source = path;
    end.reason = reason;
    fileEnded(end);
}

void ConvertReport::showLive(const ParallelConversion& conversion) {
    // After a failure to write, no live line is attempted.
    if (!m_live || writingFailed())
        return;
    QString line = QStringLiteral("%1 of %2 done").arg(conversion.doneCount()).arg(m_total);
    for (const RunningFile& file : conversion.running()) {
        line += QStringLiteral("  ") + OnOneLine(QFileInfo(file.source).fileName());
        if (file.percent)
            line += QStringLiteral(" %1%").arg(*file.percent);
    }
    const std::optional<int> columns = StandardOutputColumns();
    // One column is left unused. For example, 80 columns give lines of at most 79 characters; an
    // unknown width, or a width of 1, also gives 79.
    const int width = columns && *columns > 1 ? *columns - 1 : 79;
    // "\r" returns to the start of the row and ESC[K erases to its end, so a shorter line leaves
    // no tail of a longer one. No newline is written, so the next call overwrites this one.
    write("\r\033[K" + line.left(width).toUtf8());
    m_shown = true;
}

void ConvertReport::clearLive() {
    // Writes nothing unless a live line is on screen, so Quiet, Json and non-terminal runs never
    // get the escape sequence.
    if (!m_shown)
        return;
    m_shown = false;
    write("\r\033[K");
}

// Only the JSON summary carries the repeated count. The text leaves out zero skipped and zero
// not-started counts; for example, 3 converted, 1 failed, 0 skipped and 2 not started give "3
// converted, 1 failed, 2 not started".
void ConvertReport::summary(int notStarted) {
    clearLive();
    if (m_style == Style::Json) {
        const QJsonObject line{{QStringLiteral("status"), QStringLiteral("summary")},
                               {QStringLiteral("converted"), m_converted},
                               {QStringLiteral("failed"), m_failed},
                               {QStringLiteral("skipped"), m_skipped},
                               {QStringLiteral("repeated"), m_repeated},
                               {QStringLiteral("not_started"), notStarted}};
        write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        return;
    }
    // In Quiet style the failure lines are the whole report.
    if (m_style == Style::Quiet)
        return;
    QString text = QStringLiteral("%1 converted, %2 failed").arg(m_converted).arg(m_failed);
    if (m_skipped > 0)
        text += QStringLiteral(", %1 skipped").arg(m_skipped);
    if (notStarted > 0)
        text += QStringLiteral(", %1 not started").arg(notStarted);
    write(text.toUtf8() + '\n');
}

void ConvertReport::write(const QByteArray& bytes) {
    if (writingFailed())
        return;
    // Written at once and checked, so that a full disk or a closed pipe is noticed at the line
    // it cuts, not at exit.
    m_writeFailure = WriteToStandardOutput(bytes);
    if (m_writeFailure.isEmpty())
        return;
    TellOnStandardError(QStringLiteral("the report could not be written to standard output: %1; "
                                       "no further file starts")
                            .arg(m_writeFailure));
    // Reached only on the first failure, since every later write returns at the top; writeFailed
    // may be left empty.
    if (writeFailed)
        writeFailed();
}
