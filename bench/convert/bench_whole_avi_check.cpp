// How long the whole-AVI check takes over a file of 100,000 frames and over 4 GB, laid out as
// the encoder writes a file over a gigabyte: a first RIFF with its legacy index, then extension
// RIFFs. The frames' data are holes of a sparse file, since the check reads only chunk headers
// and the index; the figure is its cost with the file in the page cache, as it is just after
// the encoder wrote it. The check makes two system calls a frame (a seek and a 12-byte read),
// fewer than the encoder made to write the frame, so the target allows 10 microseconds a frame.
#include "convert/media/avi_file.h"
#include "support/statistics.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {
constexpr int FrameCount = 100000;
// A video frame of odd size, so that each has its pad byte, and the sound between two frames.
constexpr quint32 VideoSize = 70001;
constexpr quint32 SoundSize = 17640;
// The encoder starts an extension RIFF before a RIFF reaches a gigabyte.
constexpr qint64 RiffLimit = qint64(1) << 30;
// Where the encoder puts the first movie list, after its header and padding.
constexpr qint64 MovieListAt = 4096;
constexpr int Runs = 7;
constexpr double TargetMs = 1000;

QByteArray Le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray ChunkHeader(const char* fourcc, qint64 size) {
    return QByteArray(fourcc, 4) + Le32(quint32(size));
}

// Writes the sparse file; false when it could not be written whole.
class SparseAvi {
public:
    explicit SparseAvi(const QString& path) : m_file(path) {}

    bool write() {
        if (!m_file.open(QIODevice::WriteOnly))
            return false;
        startRiff("AVI ");
        put(ChunkHeader("LIST", 4 + 8 + 56) + "hdrl" + ChunkHeader("avih", 56) +
            QByteArray(56, '\0'));
        put(ChunkHeader("JUNK", MovieListAt - m_at - 8));
        m_at = MovieListAt;
        startMovie();
        for (int frame = 0; frame < FrameCount; ++frame) {
            const bool video = frame % 2 == 0;
            const qint64 size = video ? VideoSize : SoundSize;
            const qint64 chunk = 8 + size + (size & 1);
            const qint64 indexed = m_first ? 8 + 16 * (qint64(m_index.size()) / 16 + 1) : 0;
            if (m_at + chunk + indexed - m_riff > RiffLimit) {
                endRiff();
                startRiff("AVIX");
                startMovie();
            }
            if (m_first)
                m_index += QByteArray(video ? "00dc" : "01wb", 4) + Le32(0x10) +
                           Le32(quint32(m_at - m_movie - 8)) + Le32(quint32(size));
            put(ChunkHeader(video ? "00dc" : "01wb", size));
            m_at += size + (size & 1);
        }
        endRiff();
        return m_ok && m_file.flush() && m_file.resize(m_at);
    }

    qint64 size() const { return m_at; }
    int riffs() const { return m_riffs; }

private:
    void put(const QByteArray& bytes) {
        m_ok = m_ok && m_file.seek(m_at) && m_file.write(bytes) == bytes.size();
        m_at += bytes.size();
    }
    void patch(qint64 at, qint64 value) {
        m_ok = m_ok && m_file.seek(at) && m_file.write(Le32(quint32(value))) == 4;
    }
    void startRiff(const char* form) {
        m_riff = m_at;
        ++m_riffs;
        put(ChunkHeader("RIFF", 0) + form);
    }
    void startMovie() {
        m_movie = m_at;
        put(ChunkHeader("LIST", 0) + "movi");
    }
    void endRiff() {
        patch(m_movie + 4, m_at - m_movie - 8);
        if (m_first) {
            put(ChunkHeader("idx1", m_index.size()) + m_index);
            m_first = false;
        }
        patch(m_riff + 4, m_at - m_riff - 8);
    }

    QFile m_file;
    QByteArray m_index;
    qint64 m_at = 0;
    qint64 m_riff = 0;
    qint64 m_movie = 0;
    int m_riffs = 0;
    bool m_first = true;
    bool m_ok = true;
};
} // namespace

int main() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.avi"));
    SparseAvi avi(path);
    if (!avi.write()) {
        std::printf("The sparse test file could not be written; nothing measured.\n");
        return 0;
    }
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const bool whole = CheckFileBytes(path, IsWholeAvi);
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!whole) {
            std::printf("The check told the test file not whole; nothing measured.\n");
            return 1;
        }
    }
    const double median = Median(times);
    std::printf("Whole-AVI check of %d frames in %d RIFFs, %.2f GB (sparse, in the page cache), "
                "median of %d runs\n",
                FrameCount, avi.riffs(), static_cast<double>(avi.size()) / 1e9, Runs);
    std::printf("  whole check: %8.1f ms   per 1,000 frames: %.2f ms   target under %.0f ms\n",
                median, median / (FrameCount / 1000.0), TargetMs);
    return 0;
}
