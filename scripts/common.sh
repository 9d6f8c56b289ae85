# Shared by the run and test scripts: installs the Debian packages that are missing and builds
# the program into build/. Safe to run again: nothing present is reinstalled or rebuilt.
set -euo pipefail

REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR="$REPO_ROOT/build"
# The next three build and check the Debian package (CPack, its desktop entry and metadata);
# the last two build the benchmark that watches for the window on an X server; clang-format
# checks the layout of the sources; the program reads the font configuration with fontconfig.
# The package test also runs lintian, man (the manual page) and xdg-mime (the default for MP4
# files); Qt's translations are what the start-up loads for a language other than English; a
# test spreads conversions with GNU parallel as the README shows; the tests of the desktop
# session start a message bus of their own with dbus-daemon; the sound-and-picture test asks
# GStreamer's discoverer which AVI picture tags it knows.
PACKAGES=(build-essential cmake qt6-base-dev mencoder ffmpeg fonts-liberation
    desktop-file-utils appstream dpkg-dev pkg-config libxcb1-dev clang-format libfontconfig-dev
    lintian man-db xdg-utils qt6-translations-l10n parallel dbus-daemon
    gstreamer1.0-plugins-base-apps gstreamer1.0-plugins-good)
# Only the benchmarks need these: an X server of their own to show the real window on.
BENCH_PACKAGES=(xvfb)
# Only the Windows build needs these (scripts/windows.sh): the mingw-w64 cross compilers, whose
# -posix forms have std::thread, Wine to run the Windows tests, and NSIS to make the installer.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-tools wine64 xz-utils xvfb xauth nsis)
# Only a Windows build without the prebuilt encoder needs these, to build it from its source.
ENCODER_BUILD_PACKAGES=(build-essential pkg-config nasm yasm mingw-w64-x86-64-dev)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Our own code builds without a single warning, so any warning stops the build.
build_program() {
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DREEL_WARNINGS_AS_ERRORS=ON
    fi
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}

# Fails, naming the files, when a source file is not laid out as .clang-format says.
check_format() {
    (cd "$REPO_ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
}
