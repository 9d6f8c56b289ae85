#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class FileListModel;
class QUrl;
class SettingsStore;
struct CommandContext;

// The key the recorded sample list is encoded with, used cyclically.
inline const QByteArray SampleListKey = QByteArrayLiteral("tarnwick");

inline const QString OpenSamplesFolderQuestion =
    QStringLiteral("Would you like this software to open the folder where these sample files are "
                   "stored (so that you can view them before working with them)?");

// The samples folder beside the program, as listed and as opened.
QString SamplesFolder(const QString& programFolder);
// Every file of the samples folder as a full path, in listing order, joined by "|"; empty when
// the folder holds no files or is missing.
QString SampleList(const QString& programFolder);
// Records the sample list, encoded, under "Snapshot". An empty list is stored as empty text, so
// that the next start records it again.
void RecordSampleList(SettingsStore& settings, const QString& programFolder);

// The cipher of the recorded list, on bytes: each byte is shifted by the matching key byte and
// kept within 1 to 255, so the result has as many bytes as the text and every byte from 1 to 255
// decodes back. `yield` runs now and then on long texts, so that the window stays live.
QByteArray EncodeSampleList(const QByteArray& text, const QByteArray& key,
                            const std::function<void()>& yield = {});
QByteArray DecodeSampleList(const QByteArray& encoded, const QByteArray& key,
                            const std::function<void()>& yield = {});

// Appends each recorded sample that still exists and is not listed yet, exactly as recorded.
// Nothing is added when no list was ever recorded.
void LoadSampleFiles(FileListModel& list, const SettingsStore& settings);
// "Load Sample/Example Files": adds the recorded sample files and offers to open their folder
// with openUrl.
void LoadSampleFilesCommand(FileListModel& list, const CommandContext& context,
                            const QString& programFolder,
                            const std::function<void(const QUrl&)>& openUrl);
