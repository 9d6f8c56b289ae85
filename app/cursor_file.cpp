#include "app/cursor_file.h"

#include "platform/system/app_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {
quint16 LittleEndian16(const QByteArray& data, qsizetype offset) {
    return static_cast<quint16>(static_cast<quint8>(data[offset]) |
                                (static_cast<quint8>(data[offset + 1]) << 8));
}

AppError Unreadable(const QString& path) {
    return AppError(ErrorNumber::General,
                    QStringLiteral("The cursor file %1 could not be read; the standard pointer "
                                   "is used instead. Replace the file to get the hand pointer.")
                        .arg(QDir::toNativeSeparators(path)));
}
} // namespace

std::optional<QPoint> CursorFileHotSpot(const QByteArray& data) {
    // A directory (reserved 0, type 2 for cursors, the number of images) and a first entry whose
    // two 16-bit fields at offsets 4 and 6 hold the hot spot where icons keep planes and bits.
    constexpr qsizetype DirectoryAndFirstEntry = 6 + 16;
    if (data.size() < DirectoryAndFirstEntry || LittleEndian16(data, 0) != 0 ||
        LittleEndian16(data, 2) != 2 || LittleEndian16(data, 4) == 0)
        return std::nullopt;
    return QPoint(LittleEndian16(data, 10), LittleEndian16(data, 12));
}

QCursor LoadCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Unreadable(path);
    QByteArray data = file.readAll();
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ICO");
    // Only the plugin for the named format is loaded, not every image format plugin.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        image = QImage::fromData(data);
    if (image.isNull())
        throw Unreadable(path);
    const std::optional<QPoint> hotSpot = CursorFileHotSpot(data);
    if (hotSpot && image.rect().contains(*hotSpot))
        return QCursor(QPixmap::fromImage(image), hotSpot->x(), hotSpot->y());
    return QCursor(QPixmap::fromImage(image));
}
