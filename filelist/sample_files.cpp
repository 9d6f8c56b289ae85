/*
 * Records the list of sample files, ciphered, in the settings, and reads it back to fill the file
 * list. RecordSampleList lists the samples folder, joins the paths with "|", and turns the text
 * into bytes. It ciphers those with the cyclic key and stores each byte as a character.
 * LoadSampleFiles undoes each step in reverse order before it adds the paths.
 */
#include "filelist/sample_files.h"

#include "common/command_context.h"
#include "common/error_report.h"
#include "common/path_helpers.h"
#include "filelist/file_list_model.h"
#include "filelist/folder_scan.h"
#include "platform/system/ansi_characters.h"
#include "platform/system/app_error.h"
#include "platform/system/event_pump.h"
#include "platform/system/prompts.h"
#include "platform/system/settings_store.h"

#include <QSet>
#include <QUrl>

namespace {
// Often enough to keep the window painting, rarely enough that a long list stays quick.
constexpr qsizetype BytesBetweenYields = 4096;

template <class Shift>
QByteArray ApplyKey(const QByteArray& text, const QByteArray& key,
                    const std::function<void()>& yield, Shift shift) {
    // With an empty key, i % key.size() below would divide by zero.
    if (key.isEmpty())
        throw AppError(ErrorNumber::General,
                       QStringLiteral("The sample list cannot be encoded without a key."));
    QByteArray result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Not before the first byte: a short list, the usual one at start-up, is done before
        // the window would have anything to handle.
        if (yield && i > 0 && i % BytesBetweenYields == 0)
            yield();
        const int value = static_cast<quint8>(text[i]);
        // The key repeats: with an 8-byte key, byte 9 uses key byte 1 again.
        const int keyValue = static_cast<quint8>(key[i % key.size()]);
        result[i] = static_cast<char>(shift(value, keyValue));
    }
    return result;
}

} // namespace

QByteArray EncodeSampleList(const QByteArray& text, const QByteArray& key,
                            const std::function<void()>& yield) {
    return ApplyKey(text, key, yield, [](int value, int keyValue) {
        const int sum = value + keyValue;
        // Wraps by 255, not 256, so the result stays in 1 to 255; e.g. value 200 with key 100
        // gives 300, stored as 45.
        return sum > 255 ? sum - 255 : sum;
    });
}

QByteArray DecodeSampleList(const QByteArray& encoded, const QByteArray& key,
                            const std::function<void()>& yield) {
    return ApplyKey(encoded, key, yield, [](int value, int keyValue) {
        const int difference = value - keyValue;
        // Undoes the encoding wrap: 45 with key 100 gives -55, plus 255 is 200 again.
        return difference <= 0 ? difference + 255 : difference;
    });
}

QString SamplesFolder(const QString& programFolder) {
    return programFolder + PathSeparator() + QStringLiteral("Samples");
}

QString SampleList(const QString& programFolder) {
    const QString folder = SamplesFolder(programFolder);
    QStringList paths;
    // Uses the real file system and no scanned cache; every name matches "*.*".
    for (const QString& name : GetFilesInFolder(folder, QStringLiteral("*.*")))
        paths.append(folder + PathSeparator() + name);
    return paths.join(QLatin1Char('|'));
}

void RecordSampleList(SettingsStore& settings, const QString& programFolder) {
    const QByteArray encoded =
        EncodeSampleList(AnsiBytes(SampleList(programFolder)), SampleListKey, PumpEvents);
    // The settings keep text: each byte as the character of that ANSI value.
    settings.write(SettingKey::Snapshot, AnsiCharacters(encoded));
}

void LoadSampleFiles(FileListModel& list, const SettingsStore& settings) {
    // A missing setting means no list was ever recorded, which differs from an empty one.
    if (!settings.contains(SettingKey::Snapshot))
        return;
    const QString decoded = TextOfAnsiBytes(DecodeSampleList(
        AnsiCharacterBytes(settings.read(SettingKey::Snapshot)), SampleListKey, PumpEvents));
    // Empty text would otherwise split into one empty path.
    if (decoded.isEmpty())
        return;
    QStringList added;
    // Catches a path recorded twice: IsInList cannot see it, because nothing is added until
    // addMany.
    QSet<QString> seen;
    for (const QString& path : decoded.split(QLatin1Char('|'))) {
        if (FileExists(path) && !list.IsInList(path) && !seen.contains(path)) {
            seen.insert(path);
            added.append(path);
        }
    }
    // All found paths are added in one call, in recorded order.
    list.addMany(added);
}

void LoadSampleFilesCommand(FileListModel& list, const CommandContext& context,
                            const QString& programFolder,
                            const std::function<void(const QUrl&)>& openUrl) {
    GuardedProcedure guard(context.prompts, FormLocation(QStringLiteral("PushButton9_Click")));
    guard.step(100, [&] {
        LoadSampleFiles(list, context.settings);
        if (context.prompts.askYesNo(context.shortTitle, OpenSamplesFolderQuestion))
            openUrl(QUrl::fromLocalFile(SamplesFolder(programFolder) + PathSeparator()));
    });
}
