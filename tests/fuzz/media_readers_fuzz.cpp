// The fuzz entry for the AVI and MP4 readers, shared by the libFuzzer target (built only with
// -DREEL_FUZZ=ON and clang) and by the replay of the seeds that runs in every build. Each input
// is read as an AVI and as an MP4 file at once, through a ByteSource that stops the run when a
// reader asks for a byte the file does not hold.
#include "convert/media/avi_file.h"
#include "convert/media/mp4_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
ByteSource Strict(const QByteArray& bytes) {
    return {bytes.size(), [&bytes](qint64 offset, qint64 length) {
                if (offset < 0 || length <= 0 || offset > bytes.size() - length) {
                    std::fprintf(stderr, "a %lld-byte file was asked for %lld bytes at %lld\n",
                                 static_cast<long long>(bytes.size()),
                                 static_cast<long long>(length), static_cast<long long>(offset));
                    std::abort();
                }
                return bytes.mid(offset, length);
            }};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const ByteSource file = Strict(bytes);
    IsWholeAvi(file);
    // Walked as if being written, in two passes: the second over all of it, the first over a
    // part, as when the encoder has written only that much.
    const QByteArray half = bytes.left(bytes.size() / 2);
    MovieWalked walked;
    WalkWrittenMovie(Strict(half), walked);
    WalkWrittenMovie(file, walked);
    IsWholeWrittenAvi(file, walked);
    AviHasSoundStream(file);
    Mp4HasSoundTrack(file);
    return 0;
}
