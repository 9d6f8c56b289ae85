#!/usr/bin/env bash
# Cross-builds the Windows form of the program and its tests into build-windows/ with mingw-w64
# against Qt 6.4.2 for Windows, and runs the tests under Wine. Qt for Windows is unpacked once
# into a cache folder outside the repository (REEL_WINDOWS_CACHE, by default
# ~/.cache/reelwright-windows): from the prebuilt archive beside the repository when there is
# one, or else built from Debian's own source (scripts/build-qt-windows.sh, about an hour).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

QT_VERSION=6.4.2
SDK_DIR=${REEL_WINDOWS_SDK:-$REPO_ROOT/../shared/windows-sdk}
QT_ARCHIVE=$SDK_DIR/qt-$QT_VERSION-mingw-w64-x86_64.tar.xz
QT_ARCHIVE_SHA256=f05f23cffcffca1096cca3a803a0d1b48c1201e440c77f518ab808091f4b4c85
CACHE_DIR=${REEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/reelwright-windows}
QT_DIR=$CACHE_DIR/qt6-mingw
WINDOWS_BUILD_DIR=${REEL_WINDOWS_BUILD_DIR:-$REPO_ROOT/build-windows}

# The host tools come from Debian's Qt, so both must be the same version.
install_missing "${WINDOWS_PACKAGES[@]}" qt6-base-dev qt6-base-dev-tools cmake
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
        echo "Checking $QT_ARCHIVE"
        if ! echo "$QT_ARCHIVE_SHA256  $QT_ARCHIVE" | sha256sum --check --quiet; then
            echo "$QT_ARCHIVE is not the expected Qt $QT_VERSION build; remove or replace it." >&2
            exit 1
        fi
        rm -rf "$QT_DIR.partial"
        mkdir -p "$QT_DIR.partial"
        tar -xJf "$QT_ARCHIVE" -C "$QT_DIR.partial"
        mv "$QT_DIR.partial/qt6-mingw" "$QT_DIR"
        rm -rf "$QT_DIR.partial"
    else
        echo "No prebuilt Qt at $QT_ARCHIVE: building Qt $QT_VERSION for Windows (about an hour)"
        as_root bash "$REPO_ROOT/scripts/build-qt-windows.sh" "$CACHE_DIR/qt-source" "$QT_DIR"
    fi
fi

if [ ! -f "$WINDOWS_BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S "$REPO_ROOT" -B "$WINDOWS_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DREEL_WARNINGS_AS_ERRORS=ON \
        -DCMAKE_TOOLCHAIN_FILE="$REPO_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DREEL_WINDOWS_QT="$QT_DIR" -DREEL_WINE_PREFIX="$CACHE_DIR/wine" \
        -DCMAKE_PREFIX_PATH="$QT_DIR" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
fi
cmake --build "$WINDOWS_BUILD_DIR" -j "$(nproc)"
ctest --test-dir "$WINDOWS_BUILD_DIR" --output-on-failure
