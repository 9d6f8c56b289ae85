#!/bin/bash
# Cross-build a self-contained 64-bit MEncoder (mencoder.exe) for Windows with mingw-w64,
# from MPlayer trunk r38408 and FFmpeg 5.1.9 (the pair Debian 12 ships as
# mplayer 1.5+svn38408 built against FFmpeg 5.1).
#
# Needs, on Debian 12 (as root):
#   apt-get install -y build-essential pkg-config nasm yasm xz-utils \
#       gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
#
# Usage: build-mencoder-windows.sh MPLAYER_TARBALL FFMPEG_TARBALL OUT_DIR
#   The MPlayer tarball is `git archive --prefix=mplayer-r38408/ 767d2c4b40b622d705e626c78051dd27ee50c8c7`
#   of a git mirror of MPlayer's Subversion trunk (r38408); it must unpack to mplayer-r38408/.
# Environment: JOBS (default 2), WORK (build folder, default OUT_DIR/build; wiped first).
#   REUSE_FFMPEG=1: keep an FFmpeg already built and installed by an earlier run in
#   $WORK/ffmpeg-static and redo only the MPlayer stage (for iterating on stage 2).
# Result: mencoder.exe and COPYING in OUT_DIR.
#
# How FFmpeg is used: FFmpeg is built separately with its own configure as static
# libraries (libav*.a) and MPlayer links them through pkg-config --static, i.e. the
# same arrangement as Debian's mencoder (external FFmpeg 5.1), only static. MPlayer's
# other mode (FFmpeg unpacked as ./ffmpeg and compiled by MPlayer's own Makefile) tracks
# FFmpeg git master of the time (early 2023) and is not what Debian's r38408 was tested
# with; the separate build uses FFmpeg's own, tested build system.
set -euo pipefail

MPLAYER_TAR=$(readlink -f "${1:?MPlayer tarball}")
FFMPEG_TAR=$(readlink -f "${2:?FFmpeg tarball}")
mkdir -p "${3:?output folder}"
HERE=$(cd "$3" && pwd)
JOBS=${JOBS:-2}
WORK=${WORK:-$HERE/build}
HOST=x86_64-w64-mingw32
CC=$HOST-gcc-posix
CXX=$HOST-g++-posix

for t in $CC $CXX $HOST-ar $HOST-ranlib $HOST-nm $HOST-strip $HOST-windres nasm yasm pkg-config make xz; do
    command -v "$t" >/dev/null || { echo "missing tool: $t (see the apt-get line at the top)" >&2; exit 1; }
done
test -f "$MPLAYER_TAR" || { echo "no MPlayer tarball: $MPLAYER_TAR" >&2; exit 1; }
test -f "$FFMPEG_TAR"  || { echo "no FFmpeg tarball: $FFMPEG_TAR" >&2; exit 1; }

FFPREFIX=$WORK/ffmpeg-static
T0=$(date +%s)
if [ "${REUSE_FFMPEG:-0}" = 1 ] && [ -f "$FFPREFIX/lib/pkgconfig/libavcodec.pc" ]; then
    echo "REUSE_FFMPEG=1: using the FFmpeg already in $FFPREFIX"
    rm -rf "$WORK"/mplayer-r38408
else
rm -rf "$WORK"
mkdir -p "$WORK"

###########################################################################
# 1. FFmpeg 5.1.9: static libraries only.
###########################################################################
tar -xJf "$FFMPEG_TAR" -C "$WORK"
cd "$WORK"/ffmpeg-5.1.9
# --disable-autodetect: no external library (zlib, bzlib, lzma, iconv, schannel,
#   mediafoundation, dxva2/d3d11va, SDL...) is picked up just because it happens to be
#   installed, so the result is the same on every machine and needs only Windows' DLLs.
#   Consequence: no zlib, so FFmpeg's zlib-based decoders (PNG, ZMBV, ...) and compressed
#   MOV headers are unavailable.
# --enable-gpl: needed for libpostproc (MPlayer is GPL-2.0-or-later anyway).
# --disable-encoders/--disable-muxers/--disable-avfilter/--disable-avdevice/--disable-network:
#   MEncoder's "-oac pcm -ovc copy" needs FFmpeg only for demuxing and for decoding the
#   audio; MPlayer writes AVI with its own muxer and PCM with its own encoder. Leaving
#   these out saves build time and size. Consequence: "-ovc lavc", "-oac lavc" and
#   "-of lavf" do not work in this build.
# All decoders, demuxers, parsers and bitstream filters are kept.
./configure \
    --prefix="$FFPREFIX" \
    --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
    --cross-prefix=$HOST- --cc=$CC --cxx=$CXX --pkg-config=pkg-config \
    --enable-static --disable-shared \
    --enable-gpl \
    --disable-autodetect \
    --disable-programs --disable-doc \
    --disable-network \
    --disable-avdevice --disable-avfilter \
    --disable-encoders --disable-muxers \
    --disable-debug \
    2>&1 | tee "$WORK/ffmpeg-configure.log"
make -j"$JOBS" >"$WORK/ffmpeg-make.log" 2>&1 || { tail -50 "$WORK/ffmpeg-make.log"; exit 1; }
make install >>"$WORK/ffmpeg-make.log" 2>&1
fi
T1=$(date +%s)

###########################################################################
# 2. MPlayer r38408: MEncoder only, statically linked.
###########################################################################
tar -xJf "$MPLAYER_TAR" -C "$WORK"
cd "$WORK"/mplayer-r38408
# No ./ffmpeg folder here, so configure must not offer to "git clone" one.
# zlib has no --disable switch in MPlayer's configure; it is autodetected with the
# cross compiler. Force it off so the result does not depend on whether a mingw zlib
# (libz-mingw-w64-dev) happens to be installed (and FFmpeg above has none either).
sed -i 's/^statement_check zlib.h .inflate(0, Z_NO_FLUSH). -lz && _zlib=yes$/: # zlib disabled by build-mencoder-windows.sh/' configure
grep -q '^: # zlib disabled by build-mencoder-windows.sh' configure || { echo "zlib patch did not apply" >&2; exit 1; }
# pkg-config must see only our static FFmpeg, never the build machine's own .pc files.
export PKG_CONFIG_LIBDIR="$FFPREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=
# The FFmpeg headers/libs come in through pkg-config (--cflags/--libs --static).
# --enable-runtime-cpudetection: the binary must run on any x86-64 CPU, not only
#   on CPUs like the build machine's.
# --disable-win32dll etc.: every optional feature that configure could autodetect
#   on Windows (DirectX, Direct3D, waveout, OpenAL, networking/winsock, iconv,
#   PNG/JPEG/GIF, FreeType, libass, DVD/VCD/Blu-ray/CD, TV, ...) is switched off:
#   MEncoder needs none of them to turn an MP4 into an AVI.
# --enable-winsock2_h although networking is off: cfg-common.h always includes
#   stream/network.h, which needs either <winsock2.h> or the POSIX <netdb.h>, and
#   mingw-w64 has only the former (with --disable-winsock2_h mencoder.c fails with
#   "netdb.h: No such file or directory").
# --extra-libs=-lws2_32: with HAVE_WINSOCK2_H, stream/stream.c calls WSAStartup/WSACleanup
#   (and closesocket) even without networking, but configure adds -lws2_32 only when
#   networking is on, so the link fails with "undefined reference to __imp_WSAStartup".
#   ws2_32.dll is part of Windows.
./configure \
    --target=x86_64-mingw32 --enable-cross-compile \
    --cc=$CC --host-cc=gcc \
    --ar=$HOST-ar --ranlib=$HOST-ranlib --nm=$HOST-nm --strip=$HOST-strip \
    --windres=$HOST-windres --yasm=yasm \
    --enable-static --enable-runtime-cpudetection --extra-libs=-lws2_32 \
    --disable-mplayer --enable-mencoder \
    --disable-ffmpeg_a \
    --disable-gui --disable-termcap --disable-termios --disable-iconv --disable-langinfo \
    --disable-lirc --disable-lircc --disable-joystick --disable-radio --disable-tv \
    --disable-pvr --disable-networking --enable-winsock2_h --disable-smb --disable-live \
    --disable-nemesi --disable-librtmp --disable-vcd --disable-bluray --disable-dvdnav \
    --disable-dvdread --disable-cdparanoia --disable-cddb --disable-freetype \
    --disable-fontconfig --disable-unrarexec --disable-menu --disable-fribidi \
    --disable-enca --disable-inet6 --disable-sctp --disable-ftp --disable-vstream \
    --disable-ass --disable-ass-internal --disable-gnutls \
    --disable-gif --disable-png --disable-mng --disable-jpeg --disable-libcdio \
    --disable-liblzo --disable-win32dll --disable-qtx --disable-xanim --disable-real \
    --disable-xvid --disable-xvid-lavc --disable-x264 --disable-x264-lavc \
    --disable-libvpx-lavc --disable-libdav1d-lavc --disable-libaom-lavc --disable-libnut \
    --disable-libxml2 --disable-tremor --disable-libvorbis --disable-speex \
    --disable-libgsm --disable-theora --disable-faad --disable-faac \
    --disable-ladspa --disable-libbs2b --disable-libdv --disable-libilbc --disable-libopus \
    --disable-mpg123 --disable-mad --disable-mp3lame --disable-mp3lame-lavc \
    --disable-toolame --disable-twolame --disable-xmms --disable-libdca --disable-liba52 \
    --disable-libmpeg2 --disable-musepack --disable-libopencore_amrnb \
    --disable-libopencore_amrwb --disable-libopenjpeg --disable-crystalhd \
    --disable-gl --disable-sdl --disable-direct3d --disable-directx --disable-x11 \
    --disable-vidix --disable-openal --disable-win32waveout --disable-jack --disable-pulse \
    --disable-alsa --disable-ossaudio --disable-nas --disable-sndio \
    2>&1 | tee "$WORK/mplayer-configure.log"
# codec-cfg is a helper compiled with the build machine's gcc (HOST_CC) while building;
# it includes libavutil/avutil.h and libavutil/common.h (macros only, nothing linked).
# HOSTCFLAGS has only -Iffmpeg (the in-tree FFmpeg) and otherwise relies on the
# build machine's own FFmpeg headers (libavutil-dev), which a cross build need not have:
# point it at our FFmpeg's installed headers (same FFmpeg version; avconfig.h says
# little-endian, as on the x86-64 build machine).
echo "HOSTCFLAGS += -I$FFPREFIX/include" >> config.mak
make -j"$JOBS" mencoder.exe >"$WORK/mplayer-make.log" 2>&1 || { tail -50 "$WORK/mplayer-make.log"; exit 1; }
$HOST-strip -o "$HERE/mencoder.exe" mencoder.exe
cp LICENSE "$HERE/COPYING"
T2=$(date +%s)

echo "FFmpeg build: $((T1-T0)) s, MPlayer build: $((T2-T1)) s, total: $((T2-T0)) s"
echo "DLLs needed by mencoder.exe:"
$HOST-objdump -p "$HERE/mencoder.exe" | grep 'DLL Name'
ls -l "$HERE/mencoder.exe"
