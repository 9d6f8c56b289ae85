#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a throw-away folder and checks
# that it holds a complete, working program with a valid desktop entry and AppStream metadata.
# Usage: test_package.sh <build folder>
set -euo pipefail

BUILD_DIR=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; exit 1; }
debs=("$WORK"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for needed in mencoder libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

root=$WORK/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/lib/reelwright-converter
[ "$(readlink "$root/usr/bin/reelwright-converter")" = ../lib/reelwright-converter/reelwright-converter ] ||
    fail "the launcher does not lead to the program folder's executable"
[ -x "$program/reelwright-converter" ] || fail "no executable in the program folder"
[ "$(readlink "$program/mencoder")" = /usr/bin/mencoder ] ||
    fail "the encoder link leads to $(readlink "$program/mencoder"), not /usr/bin/mencoder"
for file in x/o.cjs HAND-M.CUR drag.ico "Samples/Colour Bars.mp4" "Samples/Mandelbrot Zoom.mp4" \
    "Samples/Moving Pattern.mp4"; do
    [ -f "$program/$file" ] || fail "the program folder lacks $file"
done
for size in 48 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x$size/apps/reelwright-converter.png" ] ||
        fail "no ${size}x$size icon"
done

desktop=$root/usr/share/applications/reelwright-converter.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=reelwright-converter %F' "$desktop" || fail "the desktop entry does not pass files"
grep -qx 'MimeType=video/mp4;' "$desktop" || fail "the desktop entry does not offer MP4 files"
metainfo=$root/usr/share/metainfo/com.brindleco.ReelwrightConverter.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"

# The unpacked program starts through its launcher and runs its start-up: with an empty store
# it records the bundled samples of its own folder and stays up until it is ended.
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME/Desktop"
status=0
timeout 3 "$root/usr/bin/reelwright-converter" >"$WORK/program.log" 2>&1 || status=$?
[ $status -eq 124 ] || { cat "$WORK/program.log"; fail "the program ended by itself with $status"; }
grep -q '^Snapshot=.' "$XDG_CONFIG_HOME/Brindleco.ini" 2>/dev/null ||
    fail "the program did not record its samples"
grep -qx "Text1=$HOME/Desktop/" "$XDG_CONFIG_HOME/Brindleco.ini" 2>/dev/null ||
    fail "the program did not store its output folder"

# The installed command converts a file through the package's own encoder link, without a
# display.
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc2=size=160x90:rate=25 \
    -f lavfi -i sine=frequency=440:sample_rate=44100 -t 1 -c:v libx264 -c:a aac \
    "$WORK/clip.mp4"
mkdir -p "$WORK/out"
env -u QT_QPA_PLATFORM -u DISPLAY "$root/usr/bin/reelwright-converter" --convert --quiet \
    --output-folder "$WORK/out" "$WORK/clip.mp4" >"$WORK/convert.log" 2>&1 ||
    { cat "$WORK/convert.log"; fail "the installed command did not convert"; }
streams=$(ffprobe -v error -show_entries format=format_name:stream=codec_name -of csv=p=0 \
    "$WORK/out/clip.avi" 2>/dev/null | sort | tr '\n' ' ')
[ "$streams" = "avi h264 pcm_s16le " ] || fail "the AVI holds: $streams"

[ $failures -eq 0 ] && echo "package $(basename "$deb") passed"
exit $((failures > 0))
