#!/bin/bash
# Cross-build a self-contained 64-bit ffmpeg.exe for Windows with mingw-w64 from Debian 12's
# FFmpeg 5.1.9 source, holding what the converter asks of it: read MP4/3GP/MOV, decode any
# sound to 16-bit PCM WAV (with aresample), copy a picture into an AVI.
# Needs, on Debian 12 (as root):
#   apt-get install -y build-essential pkg-config nasm xz-utils \
#       gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
# Usage: build-ffmpeg-windows.sh FFMPEG_TARBALL OUT_DIR
# Environment: JOBS (default 2), WORK (default OUT_DIR/build-ffmpeg; wiped first).
# Result: ffmpeg.exe and its licence files in OUT_DIR.
set -euo pipefail
TAR=$(readlink -f "${1:?FFmpeg tarball}")
mkdir -p "${2:?output folder}"
HERE=$(cd "$2" && pwd)
JOBS=${JOBS:-2}
WORK=${WORK:-$HERE/build-ffmpeg}
HOST=x86_64-w64-mingw32
rm -rf "$WORK"; mkdir -p "$WORK"
tar -xJf "$TAR" -C "$WORK"
cd "$WORK"/ffmpeg-5.1.9
# --disable-autodetect: no external library is picked up because it happens to be installed.
# Components: every demuxer that reads the MP4 family (mov), every sound decoder, all parsers and
# bitstream filters (cheap; a stream copy may need them), the PCM encoder, the WAV and AVI
# writers, the filters the sound decode and format negotiation use, files and pipes.
./configure \
    --enable-cross-compile --target-os=mingw32 --arch=x86_64 --cross-prefix=$HOST- \
    --cc=$HOST-gcc-posix --cxx=$HOST-g++-posix \
    --pkg-config=pkg-config --pkg-config-flags=--static \
    --extra-ldflags=-static \
    --disable-autodetect --disable-debug --disable-doc --disable-network --disable-devices \
    --disable-ffplay --disable-ffprobe --enable-ffmpeg \
    --disable-demuxers --enable-demuxer=mov,wav,avi \
    --disable-decoders \
    --enable-decoder='aac,aac_fixed,aac_latm,mp1,mp1float,mp2,mp2float,mp3,mp3float,mp3adu,mp3adufloat,mp3on4,mp3on4float,ac3,ac3_fixed,eac3,alac,flac,opus,vorbis,amrnb,amrwb,dca,truehd,mlp,gsm,gsm_ms,qcelp,mp4als,ilbc,speex,qdm2,qdmc,mace3,mace6,pcm_*,adpcm_*' \
    --disable-encoders --enable-encoder=pcm_s16le \
    --disable-muxers --enable-muxer=wav,avi \
    --disable-filters --enable-filter=aresample,aformat,anull,abuffer,abuffersink,null,format,buffer,buffersink,atrim,asetpts,apad \
    --disable-protocols --enable-protocol=file,pipe \
    > "$WORK"/configure.log
make -j"$JOBS" > "$WORK"/make.log 2>&1
$HOST-strip -o "$HERE"/ffmpeg.exe ffmpeg.exe
cp COPYING.LGPLv2.1 LICENSE.md "$HERE"
echo "built $HERE/ffmpeg.exe"
