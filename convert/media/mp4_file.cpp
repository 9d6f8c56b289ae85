#include "convert/media/mp4_file.h"

#include "convert/media/track_kinds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace {
// The movie box holds the tables of every sample; a few megabytes for hours of video.
constexpr qint64 MaxMovieBoxSize = 256 * 1024 * 1024;

struct Box {
    QByteArray type;
    qint64 dataStart = 0;
    qint64 end = 0;
};

// The box at offset within [offset, limit), from its header bytes (at least 16 of them when
// available); false when it does not fit.
bool ReadBox(const QByteArray& header, qint64 offset, qint64 limit, Box& box) {
    if (header.size() < 8)
        return false;
    const quint64 size32 = BigEndian32(header, 0);
    box.type = header.mid(4, 4);
    quint64 size = size32;
    qint64 headerSize = 8;
    if (size32 == 1) {
        if (header.size() < 16)
            return false;
        size = BigEndian64(header, 8);
        headerSize = 16;
    } else if (size32 == 0) {
        size = quint64(limit - offset);
    }
    if (size < quint64(headerSize) || size > quint64(limit - offset))
        return false;
    box.dataStart = offset + headerSize;
    box.end = offset + qint64(size);
    return true;
}

// Calls visit(box) for each box of bytes[from, to) until visit returns true.
template <class Visit>
bool ForEachBox(const QByteArray& bytes, qint64 from, qint64 to, Visit&& visit) {
    Box box;
    for (qint64 at = from; at < to; at = box.end) {
        if (!ReadBox(bytes.mid(at, 16), at, to, box))
            return false;
        if (visit(box))
            return true;
    }
    return false;
}

// The first box of the given type among the boxes of bytes[from, to).
std::optional<Box> FindBox(const QByteArray& bytes, qint64 from, qint64 to, const char* type) {
    std::optional<Box> found;
    ForEachBox(bytes, from, to, [&](const Box& box) {
        if (box.type != type)
            return false;
        found = box;
        return true;
    });
    return found;
}

// The box at the end of a path of box types below parent, as {"mdia", "minf", "stbl"}.
std::optional<Box> FindPath(const QByteArray& bytes, const Box& parent,
                            std::initializer_list<const char*> path) {
    std::optional<Box> at = parent;
    for (const char* type : path) {
        at = FindBox(bytes, at->dataStart, at->end, type);
        if (!at)
            return std::nullopt;
    }
    return at;
}

// The bytes of a full box's data after its version and flags, and its version.
struct FullBox {
    QByteArray data;
    int version = 0;
};
std::optional<FullBox> ReadFullBox(const QByteArray& bytes, const std::optional<Box>& box) {
    if (!box || box->end - box->dataStart < 4)
        return std::nullopt;
    return FullBox{bytes.mid(box->dataStart + 4, box->end - box->dataStart - 4),
                   static_cast<quint8>(bytes[box->dataStart])};
}

// The timescale and duration of a movie header or a media header, which share their layout.
struct TimeScale {
    quint32 scale = 0;
    quint64 duration = 0;
};
std::optional<TimeScale> ReadTimeScale(const std::optional<FullBox>& header) {
    if (!header)
        return std::nullopt;
    const QByteArray& data = header->data;
    if (header->version == 1 && data.size() >= 28)
        return TimeScale{BigEndian32(data, 16), BigEndian64(data, 20)};
    if (header->version == 0 && data.size() >= 16)
        return TimeScale{BigEndian32(data, 8), BigEndian32(data, 12)};
    return std::nullopt;
}

struct Edit {
    quint64 duration = 0;
    // -1 for an empty edit.
    qint64 mediaTime = 0;
};
QList<Edit> ReadEdits(const std::optional<FullBox>& list) {
    QList<Edit> edits;
    if (!list || list->data.size() < 4)
        return edits;
    const QByteArray& data = list->data;
    const qint64 entrySize = list->version == 1 ? 20 : 12;
    const qint64 count = std::min<qint64>(BigEndian32(data, 0), (data.size() - 4) / entrySize);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = 4 + i * entrySize;
        if (list->version == 1)
            edits.append({BigEndian64(data, at), static_cast<qint64>(BigEndian64(data, at + 8))});
        else
            edits.append({BigEndian32(data, at), static_cast<qint32>(BigEndian32(data, at + 4))});
    }
    return edits;
}

// What a sound sample description, the bytes of its whole box, tells of the sound.
struct SoundDescription {
    // From the codec's configuration box where it has one, else from the description's own
    // count.
    int channels = 0;
    quint8 objectType = 0;
};

SoundDescription ReadSoundDescription(const QByteArray& entry) {
    constexpr qsizetype CountAt = 24;
    SoundDescription read;
    if (entry.size() < CountAt + 2)
        return read;
    // QuickTime's later versions of the description hold more fields before its boxes.
    const int version = (ByteAt(entry, 16) << 8) | ByteAt(entry, 17);
    const qsizetype boxesAt = version == 1 ? 52 : version == 2 ? 72 : 36;
    int channels = version == 2 && entry.size() >= 52
                       ? int(BigEndian32(entry, 48))
                       : (ByteAt(entry, CountAt) << 8) | ByteAt(entry, CountAt + 1);
    ForEachBox(entry, boxesAt, entry.size(), [&](const Box& box) {
        const SoundConfiguration found =
            ReadSoundConfiguration(box.type, entry.mid(box.dataStart, box.end - box.dataStart));
        if (found.objectType)
            read.objectType = *found.objectType;
        if (found.channels > 0)
            channels = found.channels;
        return found.channels > 0;
    });
    read.channels = channels;
    return read;
}

// The degrees by which a track header's matrix turns the picture clockwise, rounded to a whole
// degree in [0, 360).
int Rotation(const std::optional<FullBox>& header) {
    if (!header)
        return 0;
    const qsizetype matrix = header->version == 1 ? 48 : 36;
    if (header->data.size() < matrix + 16)
        return 0;
    const auto fixed = [&](qsizetype at) {
        return double(static_cast<qint32>(BigEndian32(header->data, matrix + at))) / 65536.0;
    };
    const double a = fixed(0);
    const double b = fixed(4);
    if (a == 0 && b == 0)
        return 0;
    // The matrix maps a point (x, y) to (a x + c y, b x + d y) with y growing downwards, so
    // the angle of (a, b) is already clockwise on the screen, as players turn the picture.
    const int degrees = int(std::lround(std::atan2(b, a) * 180.0 / std::numbers::pi));
    return (degrees % 360 + 360) % 360;
}

// Where the file holds media data: the data of its top-level "mdat" boxes, as far as the file
// holds them.
using ByteRanges = QList<std::pair<qint64, qint64>>;

// How many of the samples of a sample table lie, whole or in part, outside the ranges: each
// chunk of the chunk offsets ("stco" or "co64") holds the samples that the sample-to-chunk
// table ("stsc") gives it, of the sizes the sample sizes ("stsz") give.
quint64 SamplesOutside(const QByteArray& movie, const std::optional<Box>& table,
                       const ByteRanges& data) {
    const auto inTable = [&](const char* type) {
        return ReadFullBox(movie, table ? FindBox(movie, table->dataStart, table->end, type)
                                        : std::nullopt);
    };
    const std::optional<FullBox> sizes = inTable("stsz");
    const std::optional<FullBox> runs = inTable("stsc");
    std::optional<FullBox> offsets = inTable("stco");
    const bool wide = !offsets;
    if (wide)
        offsets = inTable("co64");
    if (!sizes || !runs || !offsets || sizes->data.size() < 8 || runs->data.size() < 4 ||
        offsets->data.size() < 4)
        return 0;
    const quint32 commonSize = BigEndian32(sizes->data, 0);
    // Without a common size, a sample is known only by a size the table lists.
    const quint64 samples =
        commonSize != 0
            ? BigEndian32(sizes->data, 4)
            : std::min<quint64>(BigEndian32(sizes->data, 4), quint64(sizes->data.size() - 8) / 4);
    const quint64 runCount =
        std::min<quint64>(BigEndian32(runs->data, 0), quint64(runs->data.size() - 4) / 12);
    const qint64 offsetSize = wide ? 8 : 4;
    const quint64 chunks = std::min<quint64>(BigEndian32(offsets->data, 0),
                                             quint64(offsets->data.size() - 4) / offsetSize);
    const auto inside = [&data](qint64 from, qint64 to) {
        return std::any_of(data.begin(), data.end(), [&](const auto& range) {
            return from >= range.first && to <= range.second;
        });
    };
    quint64 sample = 0;
    quint64 outside = 0;
    for (quint64 run = 0; run < runCount && sample < samples; ++run) {
        const quint64 firstChunk = BigEndian32(runs->data, 4 + run * 12);
        const quint64 perChunk = BigEndian32(runs->data, 8 + run * 12);
        const quint64 nextFirst =
            run + 1 < runCount ? BigEndian32(runs->data, 4 + (run + 1) * 12) : chunks + 1;
        for (quint64 chunk = std::max<quint64>(firstChunk, 1);
             chunk < nextFirst && chunk <= chunks && sample < samples; ++chunk) {
            const qint64 at = 4 + qint64(chunk - 1) * offsetSize;
            const qint64 start = wide ? qint64(BigEndian64(offsets->data, at))
                                      : qint64(BigEndian32(offsets->data, at));
            const quint64 count = std::min(perChunk, samples - sample);
            // Both below 2^32, so the product fits.
            quint64 bytes = count * commonSize;
            for (quint64 i = 0; commonSize == 0 && i < count; ++i)
                bytes += BigEndian32(sizes->data, 8 + qint64(sample + i) * 4);
            if (start < 0 || bytes > quint64(std::numeric_limits<qint64>::max() - start) ||
                !inside(start, start + qint64(bytes)))
                outside += count;
            sample += count;
        }
    }
    // Samples that no chunk holds are not in the file either.
    return outside + (samples - sample);
}

Mp4Track ReadTrack(const QByteArray& movie, const Box& track, quint32 movieScale,
                   const ByteRanges& data) {
    Mp4Track read;
    if (const auto handler = ReadFullBox(movie, FindPath(movie, track, {"mdia", "hdlr"}));
        handler && handler->data.size() >= 8)
        read.handler = handler->data.mid(4, 4);
    const std::optional<TimeScale> media =
        ReadTimeScale(ReadFullBox(movie, FindPath(movie, track, {"mdia", "mdhd"})));
    const std::optional<Box> table = FindPath(movie, track, {"mdia", "minf", "stbl"});
    const auto inTable = [&](const char* type) {
        return ReadFullBox(movie, table ? FindBox(movie, table->dataStart, table->end, type)
                                        : std::nullopt);
    };
    if (const auto descriptions = inTable("stsd");
        descriptions && descriptions->data.size() >= 12) {
        read.sampleEntry = descriptions->data.mid(8, 4);
        if (read.handler == "soun") {
            const SoundDescription sound = ReadSoundDescription(
                descriptions->data.mid(4, std::min<qint64>(BigEndian32(descriptions->data, 4),
                                                           descriptions->data.size() - 4)));
            read.channels = sound.channels;
            read.objectType = sound.objectType;
        }
    }
    if (read.handler == "vide") {
        read.rotation =
            Rotation(ReadFullBox(movie, FindBox(movie, track.dataStart, track.end, "tkhd")));
        read.samplesOutsideData = SamplesOutside(movie, table, data);
    }
    if (!media || media->scale == 0)
        return read;
    const double scale = media->scale;
    read.timescale = media->scale;

    quint64 samples = 0;
    quint64 sampleTime = 0;
    if (const auto times = inTable("stts"); times && times->data.size() >= 4) {
        const qint64 count =
            std::min<qint64>(BigEndian32(times->data, 0), (times->data.size() - 4) / 8);
        for (qint64 i = 0; i < count; ++i) {
            const quint32 run = BigEndian32(times->data, 4 + i * 8);
            const quint32 duration = BigEndian32(times->data, 8 + i * 8);
            samples += run;
            sampleTime += quint64(run) * duration;
            read.sampleRuns.append({run, duration});
        }
    }
    read.samples = samples;
    if (samples > 0)
        read.sampleSeconds = double(sampleTime) / double(samples) / scale;
    // Read as signed whatever the version says, as writers of version 0 mean it.
    qint32 firstOffset = 0;
    if (const auto offsets = inTable("ctts");
        offsets && offsets->data.size() >= 12 && BigEndian32(offsets->data, 0) > 0) {
        firstOffset = static_cast<qint32>(BigEndian32(offsets->data, 8));
        const qint64 count =
            std::min<qint64>(BigEndian32(offsets->data, 0), (offsets->data.size() - 4) / 8);
        for (qint64 i = 1; i < count && !read.reordered; ++i)
            read.reordered =
                static_cast<qint32>(BigEndian32(offsets->data, 8 + i * 8)) != firstOffset;
    }

    const QList<Edit> edits =
        ReadEdits(ReadFullBox(movie, FindPath(movie, track, {"edts", "elst"})));
    double emptyBefore = 0;
    double edited = 0;
    std::optional<qint64> firstMediaTime;
    // Where the media shown by the edit before ends, in seconds of the media.
    std::optional<double> mediaEnd;
    for (const Edit& edit : edits) {
        const double length = movieScale > 0 ? double(edit.duration) / movieScale : 0;
        if (edit.mediaTime < 0) {
            if (!firstMediaTime)
                emptyBefore += length;
            continue;
        }
        if (!firstMediaTime)
            firstMediaTime = edit.mediaTime;
        edited += length;
        // Edit lengths are rounded to the movie's time units.
        const double start = double(edit.mediaTime) / scale;
        if (mediaEnd && movieScale > 0 && std::abs(start - *mediaEnd) > 1.0 / movieScale)
            read.skipsMedia = true;
        mediaEnd = start + length;
    }
    read.firstSampleTime =
        emptyBefore + (double(firstOffset) - double(firstMediaTime.value_or(0))) / scale;
    read.seconds = edited > 0 ? edited : double(media->duration) / scale;
    return read;
}
} // namespace

std::optional<Mp4Track> Mp4Movie::first(const char* handler) const {
    for (const Mp4Track& track : tracks)
        if (track.handler == handler)
            return track;
    return std::nullopt;
}

namespace {
// The file's top-level boxes, walked once: the first movie box, and the media data, each
// "mdat" box's data, up to the file's end for one cut short, which ends the walk. Nothing when a
// box before the movie box cannot be read, or there is none.
struct TopLevel {
    Box movie;
    ByteRanges data;
};
std::optional<TopLevel> ReadTopLevel(const ByteSource& file) {
    std::optional<Box> movie;
    ByteRanges data;
    Box box;
    for (qint64 at = 0; at < file.size; at = box.end) {
        const QByteArray header = ReadWithin(file, at, 16);
        if (!ReadBox(header, at, file.size, box)) {
            if (!movie)
                return std::nullopt;
            if (ReadBox(header, at, std::numeric_limits<qint64>::max(), box) && box.type == "mdat")
                data.append({box.dataStart, file.size});
            break;
        }
        if (box.type == "mdat")
            data.append({box.dataStart, box.end});
        else if (box.type == "moov" && !movie)
            movie = box;
    }
    if (!movie)
        return std::nullopt;
    return TopLevel{*movie, data};
}
} // namespace

std::optional<Mp4Movie> ReadMp4Movie(const ByteSource& file) {
    const std::optional<TopLevel> top = ReadTopLevel(file);
    if (!top)
        return std::nullopt;
    const Box& box = top->movie;
    if (box.end - box.dataStart > MaxMovieBoxSize)
        return std::nullopt;
    // The box fits in the file, so this asks for no more than the file holds.
    const QByteArray movie = ReadWithin(file, box.dataStart, box.end - box.dataStart);
    if (movie.size() != box.end - box.dataStart)
        return std::nullopt;
    const std::optional<TimeScale> header =
        ReadTimeScale(ReadFullBox(movie, FindBox(movie, 0, movie.size(), "mvhd")));
    Mp4Movie read;
    Box track;
    for (qint64 inside = 0; inside < movie.size(); inside = track.end) {
        if (!ReadBox(movie.mid(inside, 16), inside, movie.size(), track)) {
            read.damaged = true;
            break;
        }
        if (track.type == "trak")
            read.tracks.append(ReadTrack(movie, track, header ? header->scale : 0, top->data));
    }
    for (const Mp4Track& each : read.tracks)
        read.damaged = read.damaged || each.handler.isEmpty();
    return read;
}

bool Mp4MovieMissing(const ByteSource& file) {
    // The boxes an MP4 or QuickTime file may begin with.
    const QByteArray first = ReadWithin(file, 4, 4);
    bool mp4 = false;
    for (const char* type : {"ftyp", "styp", "moov", "mdat", "free", "skip", "wide", "pdin"})
        mp4 = mp4 || first == type;
    if (!mp4)
        return false;
    Box box;
    for (qint64 at = 0; at < file.size; at = box.end) {
        if (!ReadBox(ReadWithin(file, at, 16), at, file.size, box))
            return true;
        if (box.type == "moov")
            return false;
    }
    return true;
}

bool Mp4HasSoundTrack(const ByteSource& file) {
    const std::optional<Mp4Movie> movie = ReadMp4Movie(file);
    return movie && movie->first("soun").has_value();
}
