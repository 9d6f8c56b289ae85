#pragma once

#include "convert/job/run_outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What the job server is asked to do for one file: copy the picture at an even rate and decode
// the sound when asked, run the encoder on the partial file, check what it wrote, and give a
// whole file its final name or remove it.
// The server is a process of its own, so that this happens whatever becomes of the program that
// started it.
struct JobCommand {
    QString output;
    // The job's own folder, made new before the command is sent, and removed at the job's end
    // with whatever the job made in it.
    QString partialFolder;
    // Where the encoder writes, in partialFolder.
    QString partial;
    // Where the sound is decoded to, in partialFolder; empty when no sound is decoded.
    QString sound;
    QString decoder;
    QStringList decoderArguments;
    // Where the picture is copied to at an even rate before the encoder reads it, in
    // partialFolder; empty when the source's frames stand evenly.
    QString frames;
    QString frameCopier;
    QStringList frameCopierArguments;
    QString encoder;
    // The encoder's arguments with the decoded sound; with none to decode, the only ones.
    QStringList encoderArguments;
    // The encoder's arguments when the sound could not be decoded.
    QStringList plainEncoderArguments;
    // The encoder's own output goes to the job's, where its progress can be read.
    bool shareProgress = false;
    // How many picture frames a whole AVI made without the decoded sound holds at least: those
    // of the source that its file holds. One with fewer was cut short by the encoder and does
    // not take the output's name. 0 for no such check.
    qint64 framesToKeep = 0;
    // Seconds of sound cut from the start of a whole AVI made without the decoded sound, where
    // the encoder kept samples the source skips; 0 for none.
    double soundCut = 0;
};

// A command as it travels to the process that runs it, with the number its end is told under.
QByteArray EncodeJobCommand(quint64 id, const JobCommand& command);
// The command and its number from what EncodeJobCommand made; nothing when bytes is not that.
std::optional<std::pair<quint64, JobCommand>> DecodeJobCommand(const QByteArray& bytes);

// What became of the written file when the job checked it. FramesMissing: whole, but made
// without the decoded sound and holding fewer picture frames than the command asked for.
// SoundUndecoded: whole, but without the sound that could not be decoded for want of room on the
// disk. Unchangeable: whole, but the start of its sound could not be cut (readError says why).
enum class WrittenFile {
    Whole,
    Missing,
    Unreadable,
    Incomplete,
    FramesMissing,
    SoundUndecoded,
    Unchangeable
};

// What the job tells at its end: numbers only, so that nothing a name holds can be taken
// for part of it.
struct JobReport {
    RunOutcome encoder;
    // The picture could not be copied at an even rate, so the encoder did not run.
    bool framesUncopied = false;
    // The decoded sound went into the output.
    bool soundDecoded = false;
    WrittenFile written = WrittenFile::Missing;
    // Why the written file could not be read, for Unreadable.
    int readError = 0;
    // The file system holding the output had no room left when the file was checked.
    bool diskFull = false;
    // Why a whole file could not take its final name, or 0.
    int renameError = 0;
    // Why the partial file or its folder could not be removed after a failure, or 0.
    int removeError = 0;
    // The picture frames the whole written file holds; -1 when it was not found whole.
    int pictureFrames = -1;
    // How the job server ended, when it ended before it could tell the job's end: what became
    // of the job's own programs is not known. Never part of the report line.
    std::optional<RunOutcome> serverEnd;

    bool whole() const { return written == WrittenFile::Whole && renameError == 0; }
};

// The report as the job writes it: one line after everything the encoder wrote.
QByteArray ReportLine(const JobReport& report);
// The report at the end of a job's output; nothing when it ended without one.
std::optional<JobReport> ReportAtEnd(const QByteArray& output);
