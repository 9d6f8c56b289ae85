#!/usr/bin/env bash
# Cross-builds the Windows form of the program and its tests into build-windows/ with mingw-w64
# against Qt 6.4.2 for Windows, and runs the tests under Wine. Qt for Windows is unpacked once
# into a cache folder outside the repository (REEL_WINDOWS_CACHE, by default
# ~/.cache/reelwright-windows): from the prebuilt archive beside the repository when there is
# one, or else built from Debian's own source (scripts/build-qt-windows.sh, about an hour). The
# encoder and the sound decoder that ship in the program folder, mencoder.exe and ffmpeg.exe, are
# unpacked into the same cache folder from their prebuilt archives beside the repository, or else
# built there from the source tarballs beside them (scripts/build-mencoder-windows.sh and
# scripts/build-ffmpeg-windows.sh, about an hour).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

QT_VERSION=6.4.2
SDK_DIR=${REEL_WINDOWS_SDK:-$REPO_ROOT/../shared/windows-sdk}
QT_ARCHIVE=$SDK_DIR/qt-$QT_VERSION-mingw-w64-x86_64.tar.xz
QT_ARCHIVE_SHA256=f05f23cffcffca1096cca3a803a0d1b48c1201e440c77f518ab808091f4b4c85
ENCODER_SDK_DIR=$SDK_DIR/mencoder
MENCODER_ARCHIVE=$ENCODER_SDK_DIR/mencoder-r38408-win64.tar.xz
MENCODER_ARCHIVE_SHA256=be523d436e5e8be5adc7cbc32060b0f31bd0376d8caaa2d69bdb0d7e906ad918
FFMPEG_ARCHIVE=$ENCODER_SDK_DIR/ffmpeg-5.1.9-win64.tar.xz
FFMPEG_ARCHIVE_SHA256=6e24701d1c5c0de0dbfb02f26aa26d8a7314a950076f3e977919f4b15ab6aaf0
MPLAYER_SOURCE=$ENCODER_SDK_DIR/mplayer-r38408.tar.xz
MPLAYER_SOURCE_SHA256=16adff4fd018a6e195820ca7fff91c4a73e8df1fac7d01c85eb8d71a5b8eb9aa
FFMPEG_SOURCE=$ENCODER_SDK_DIR/ffmpeg_5.1.9.orig.tar.xz
FFMPEG_SOURCE_SHA256=d9b593bb2ba93d4b50f74177e0cdcd41747e708596367deed0c30348a71dd176
CACHE_DIR=${REEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/reelwright-windows}
QT_DIR=$CACHE_DIR/qt6-mingw
WINDOWS_BUILD_DIR=${REEL_WINDOWS_BUILD_DIR:-$REPO_ROOT/build-windows}
ENCODER_DIR=$CACHE_DIR/encoder

# Stops unless the file at $1 has the sha256 sum $2.
check_sum() {
    echo "Checking $1"
    if ! echo "$2  $1" | sha256sum --check --quiet; then
        echo "$1 is not the expected file; remove or replace it." >&2
        exit 1
    fi
}

# Unpacks the checked archive $1 (sum $2) into $3, which then holds its one top folder, $4.
unpack_checked() {
    check_sum "$1" "$2"
    rm -rf "$3/$4.partial"
    mkdir -p "$3/$4.partial"
    tar -xJf "$1" -C "$3/$4.partial"
    mv "$3/$4.partial/$4" "$3/$4"
    rm -rf "$3/$4.partial"
}

# The host tools come from Debian's Qt, so both must be the same version. The Linux program is
# built too: a test converts the same sources with both.
install_missing "${PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" qt6-base-dev-tools
build_program
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case "$host_version" in
"$QT_VERSION"*) ;;
*)
    echo "Debian's Qt is $host_version, but the Windows build needs its tools at $QT_VERSION." >&2
    exit 1
    ;;
esac

if [ ! -f "$QT_DIR/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    mkdir -p "$CACHE_DIR"
    if [ -f "$QT_ARCHIVE" ]; then
        unpack_checked "$QT_ARCHIVE" "$QT_ARCHIVE_SHA256" "$CACHE_DIR" qt6-mingw
    else
        echo "No prebuilt Qt at $QT_ARCHIVE: building Qt $QT_VERSION for Windows (about an hour)"
        as_root bash "$REPO_ROOT/scripts/build-qt-windows.sh" "$CACHE_DIR/qt-source" "$QT_DIR"
    fi
fi

# The encoder's sources go beside the installer whichever way the encoder came, as its licence asks.
check_sum "$MPLAYER_SOURCE" "$MPLAYER_SOURCE_SHA256"
check_sum "$FFMPEG_SOURCE" "$FFMPEG_SOURCE_SHA256"
if [ ! -f "$ENCODER_DIR/mencoder-r38408-win64/mencoder.exe" ]; then
    if [ -f "$MENCODER_ARCHIVE" ]; then
        unpack_checked "$MENCODER_ARCHIVE" "$MENCODER_ARCHIVE_SHA256" "$ENCODER_DIR" mencoder-r38408-win64
    else
        echo "No prebuilt encoder at $MENCODER_ARCHIVE: building mencoder.exe (about an hour)"
        install_missing "${ENCODER_BUILD_PACKAGES[@]}"
        bash "$REPO_ROOT/scripts/build-mencoder-windows.sh" "$MPLAYER_SOURCE" "$FFMPEG_SOURCE" \
            "$ENCODER_DIR/mencoder-r38408-win64.partial"
        mv "$ENCODER_DIR/mencoder-r38408-win64.partial" "$ENCODER_DIR/mencoder-r38408-win64"
    fi
fi
if [ ! -f "$ENCODER_DIR/ffmpeg-5.1.9-win64/ffmpeg.exe" ]; then
    if [ -f "$FFMPEG_ARCHIVE" ]; then
        unpack_checked "$FFMPEG_ARCHIVE" "$FFMPEG_ARCHIVE_SHA256" "$ENCODER_DIR" ffmpeg-5.1.9-win64
    else
        echo "No prebuilt sound decoder at $FFMPEG_ARCHIVE: building ffmpeg.exe (about 6 minutes)"
        install_missing "${ENCODER_BUILD_PACKAGES[@]}"
        bash "$REPO_ROOT/scripts/build-ffmpeg-windows.sh" "$FFMPEG_SOURCE" \
            "$ENCODER_DIR/ffmpeg-5.1.9-win64.partial"
        mv "$ENCODER_DIR/ffmpeg-5.1.9-win64.partial" "$ENCODER_DIR/ffmpeg-5.1.9-win64"
    fi
fi

cmake -S "$REPO_ROOT" -B "$WINDOWS_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DREEL_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_TOOLCHAIN_FILE="$REPO_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DREEL_WINDOWS_QT="$QT_DIR" -DREEL_WINE_PREFIX="$CACHE_DIR/wine" \
    -DREEL_WINDOWS_ENCODER="$ENCODER_DIR/mencoder-r38408-win64" \
    -DREEL_WINDOWS_SOUND_DECODER="$ENCODER_DIR/ffmpeg-5.1.9-win64" \
    -DREEL_ENCODER_SOURCES="$MPLAYER_SOURCE;$FFMPEG_SOURCE" \
    -DREEL_LINUX_PROGRAM="$BUILD_DIR/program/reelwright-converter" \
    -DCMAKE_PREFIX_PATH="$QT_DIR" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
cmake --build "$WINDOWS_BUILD_DIR" -j "$(nproc)"

if [ "${1:-}" != bench ]; then
    ctest --test-dir "$WINDOWS_BUILD_DIR" --output-on-failure
    exit
fi
# "windows.sh bench": installs the program silently into a new Wine prefix and measures it
# against the bare encoder on a 600 s clip.
bench_prefix=$CACHE_DIR/wine-bench
rm -rf "$bench_prefix"
wine=(env WINEPREFIX="$bench_prefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    /usr/lib/wine/wine64)
installers=("$WINDOWS_BUILD_DIR"/dist/*-setup.exe)
"${wine[@]}" "${installers[0]}" /S /AllUsers
clip=$WINDOWS_BUILD_DIR/bench/clip-600s.mp4
if [ ! -f "$clip" ]; then
    mkdir -p "$(dirname "$clip")"
    ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=s=320x240:r=25:d=600 -f lavfi \
        -i sine=f=1000:r=48000:d=600 -c:v libx264 -preset ultrafast -c:a aac -ac 2 "$clip"
fi
installed='C:\Program Files\Reelwright Converter Software'
# The benchmark loads Qt from the installed program's folder.
WINEPATH=$installed "${wine[@]}" "$WINDOWS_BUILD_DIR/bench_installed_windows.exe" "$installed" \
    "Z:${clip//\//\\}"
