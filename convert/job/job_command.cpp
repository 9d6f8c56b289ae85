/*
 * Carries a job between processes: a command travels with its number as its fields in a
 * QDataStream, which decoding reads back in the same order, and the job's end travels as one text
 * line of ten integers after a fixed mark, found and checked at the output's end.
 */
#include "convert/job/job_command.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>

namespace {
constexpr char ReportMark[] = "reelwright-job-report";
} // namespace

QByteArray EncodeJobCommand(quint64 id, const JobCommand& command) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Decoding reads these in this exact order and type, so a field added or moved here must be
    // added or moved there too.
    stream << id << command.output << command.partialFolder << command.partial << command.sound
           << command.decoder << command.decoderArguments << command.frames << command.frameCopier
           << command.frameCopierArguments << command.encoder << command.encoderArguments
           << command.plainEncoderArguments << command.shareProgress << command.framesToKeep
           << command.soundCut;
    return bytes;
}

std::optional<std::pair<quint64, JobCommand>> DecodeJobCommand(const QByteArray& bytes) {
    QDataStream stream(bytes);
    quint64 id = 0;
    JobCommand command;
    stream >> id >> command.output >> command.partialFolder >> command.partial >> command.sound >>
        command.decoder >> command.decoderArguments >> command.frames >> command.frameCopier >>
        command.frameCopierArguments >> command.encoder >> command.encoderArguments >>
        command.plainEncoderArguments >> command.shareProgress >> command.framesToKeep >>
        command.soundCut;
    // A stream cut short sets a failing status; bytes left over mean the data was not one encoded
    // command.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return std::pair{id, std::move(command)};
}

QByteArray ReportLine(const JobReport& report) {
    // Positions are the format: ReportAtEnd reads index 0 as the outcome kind, 3 as written and 9
    // as the frame count; serverEnd never goes in.
    const QList<int> numbers{int(report.encoder.kind),   report.encoder.detail,
                             int(report.soundDecoded),   int(report.written),
                             report.readError,           int(report.diskFull),
                             report.renameError,         report.removeError,
                             int(report.framesUncopied), report.pictureFrames};
    // The leading newline puts the mark at the start of a line even when the encoder's last output
    // had none.
    QByteArray line = "\n" + QByteArray(ReportMark);
    for (const int number : numbers)
        line += ' ' + QByteArray::number(number);
    return line + '\n';
}

std::optional<JobReport> ReportAtEnd(const QByteArray& output) {
    // The encoder's own output, names and all, comes before; the report is the last line.
    const QByteArray mark = "\n" + QByteArray(ReportMark) + ' ';
    const qsizetype at = output.lastIndexOf(mark);
    // Without the closing newline the line may still be arriving, so it is not taken.
    if (at < 0 || !output.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> fields = output.mid(at + mark.size()).trimmed().split(' ');
    if (fields.size() != 10)
        return std::nullopt;
    QList<int> numbers;
    for (const QByteArray& field : fields) {
        bool number = false;
        numbers.append(field.toInt(&number));
        if (!number)
            return std::nullopt;
    }
    const auto kind = numbers[0];
    const auto written = numbers[3];
    // Kinds or written values outside these ranges are refused, so the casts below only yield
    // values within them.
    if (kind < int(RunOutcome::Kind::NotStarted) || kind > int(RunOutcome::Kind::Unknown) ||
        written < int(WrittenFile::Whole) || written > int(WrittenFile::Unchangeable))
        return std::nullopt;
    JobReport report;
    report.encoder = {RunOutcome::Kind(kind), numbers[1]};
    report.soundDecoded = numbers[2] != 0;
    report.written = WrittenFile(written);
    report.readError = numbers[4];
    report.diskFull = numbers[5] != 0;
    report.renameError = numbers[6];
    report.removeError = numbers[7];
    report.framesUncopied = numbers[8] != 0;
    report.pictureFrames = numbers[9];
    return report;
}
