#!/usr/bin/env bash
# Builds the Debian package from the build tree, checks it with lintian, unpacks it into a
# throw-away folder and checks that it holds a complete, working program with a valid desktop
# entry, AppStream metadata and manual page, laid out as Debian lays out its packages.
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
for needed in mencoder ffmpeg libqt6core6 libqt6gui6 libqt6widgets6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-wayland qt6-translations-l10n; do
    [[ ", $recommends," == *", $wanted,"* ]] || fail "Recommends lacks $wanted: $recommends"
done

# lintian finds nothing to say, down to its informational and pedantic tags.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
    >"$WORK/lintian.log" 2>&1 || { cat "$WORK/lintian.log"; fail "lintian names the tags above"; }

root=$WORK/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/lib/reelwright-converter
data=$root/usr/share/reelwright-converter
[ "$(readlink "$root/usr/bin/reelwright-converter")" = ../lib/reelwright-converter/reelwright-converter ] ||
    fail "the launcher does not lead to the program folder's executable"
[ -x "$program/reelwright-converter" ] || fail "no executable in the program folder"
[ "$(readlink "$program/mencoder")" = ../../bin/mencoder ] ||
    fail "the encoder link leads to $(readlink "$program/mencoder"), not ../../bin/mencoder"
# The files that are the same on every architecture are under /usr/share; the program folder
# holds the executables, the window's library and the encoder link only.
for file in x/o.cjs HAND-M.CUR drag.ico "Samples/Colour Bars.mp4" "Samples/Mandelbrot Zoom.mp4" \
    "Samples/Moving Pattern.mp4"; do
    [ -f "$data/$file" ] || fail "/usr/share/reelwright-converter lacks $file"
done
[ "$(ls "$program")" = "$(printf 'mencoder\nreelwright-converter\nreelwright-job-server\nwindow')" ] &&
    [ "$(ls "$program/window")" = reelwright-window.so ] ||
    fail "the program folder holds: $(ls -R "$program")"
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/reelwright-converter.png
    [ "$(file -b "$icon" 2>/dev/null | cut -d, -f2)" = " $size x $size" ] ||
        fail "no ${size}x$size icon"
done

# Installed-Size counts what the package unpacks, once, and not what its links lead to on the
# machine that built it: between the bytes of its files and those files each rounded up to a
# whole KiB with 1 KiB for each folder.
sizes=$(find "$root" -mindepth 1 ! -type d -printf '%s\n')
least=$(awk '{ bytes += $1 } END { print int(bytes / 1024) }' <<<"$sizes")
most=$(awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }' <<<"$sizes")
most=$((most + $(find "$root" -mindepth 1 -type d | wc -l)))
installed=$(dpkg-deb -f "$deb" Installed-Size)
[ "$installed" -ge "$least" ] && [ "$installed" -le "$most" ] ||
    fail "Installed-Size is $installed KiB for $least to $most KiB of files"

doc=$root/usr/share/doc/reelwright-converter
[ -f "$doc/copyright" ] || fail "no copyright file"
gzip -t "$doc/changelog.gz" || fail "no compressed changelog"

# The manual page is found by man and formats without a warning.
manual=$root/usr/share/man/man1/reelwright-converter.1.gz
[ -f "$manual" ] || fail "no manual page"
export MANPATH=$root/usr/share/man
man -w reelwright-converter >/dev/null || fail "man does not find the manual page"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings reelwright-converter 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page has warnings: $man_warnings"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man reelwright-converter 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g')
# Every option the command line takes today is described.
for option in --convert --output-folder --beside-source --extension --jobs --skip-existing \
    --quiet --json --help --version; do
    grep -q -- "$option" <<<"$page" || fail "the manual page does not describe $option"
done
for section in 'EXIT STATUS' FILES EXAMPLES; do
    grep -qx "$section" <<<"$page" || fail "the manual page has no $section section"
done
grep -q 'Brindleco.ini' <<<"$page" || fail "the manual page does not name the settings file"
grep -qE 'one +start +in +a +hundred' <<<"$page" || fail "the manual page does not tell of the home page"
# Each example stands apart from the text that follows it.
after_example=$(grep -A1 -- '-- -intro.mp4$' <<<"$page" | tail -n 1)
[ -z "${after_example// /}" ] || fail "the text after an example runs on: $after_example"
unset MANPATH

# The desktop entry's id is the AppStream component id, and the metainfo launches that entry.
metainfo=$root/usr/share/metainfo/com.brindleco.ReelwrightConverter.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"
component=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
launched=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
desktop=$root/usr/share/applications/$component.desktop
[ -f "$desktop" ] || fail "no desktop entry named after the component id $component"
[ "$launched" = "$component.desktop" ] || fail "the metainfo launches $launched, not $component.desktop"
[ "$(ls "$root/usr/share/applications")" = "$component.desktop" ] ||
    fail "the desktop entries are: $(ls "$root/usr/share/applications")"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=reelwright-converter %F' "$desktop" || fail "the desktop entry does not pass files"

# Never the default for MP4 files: with a player installed beside it the player opens a video,
# and with none installed nothing is made default in its place. The entry stays one that opens
# files, so "Open With Other Application" offers it.
default_for_mp4() {
    env -i PATH="$PATH" HOME="$WORK/mime-home" XDG_DATA_HOME="$WORK/mime-home/data" \
        XDG_CONFIG_HOME="$WORK/mime-home/config" XDG_CONFIG_DIRS="$WORK/mime-home/config-dirs" \
        XDG_DATA_DIRS="$WORK/desktop" xdg-mime query default video/mp4
}
mkdir -p "$WORK/desktop/applications" "$WORK/mime-home"
cp "$desktop" "$WORK/desktop/applications/"
update-desktop-database "$WORK/desktop/applications"
[ -z "$(default_for_mp4)" ] || fail "alone, the converter is the default for MP4: $(default_for_mp4)"
printf '%s\n' '[Desktop Entry]' Type=Application Name=Player 'Exec=vlc %U' 'MimeType=video/mp4;' \
    >"$WORK/desktop/applications/vlc.desktop"
update-desktop-database "$WORK/desktop/applications"
[ "$(default_for_mp4)" = vlc.desktop ] || fail "the default for MP4 is $(default_for_mp4), not the player"
! grep -qE '^(NoDisplay|Hidden)=true' "$desktop" || fail "the desktop entry is hidden"

# The unpacked program starts through its launcher and runs its start-up: with an empty store
# it records the bundled samples it finds under share/ and stays up until it is ended. The
# encoder link leads where Debian's encoder package puts the encoder.
ln -s "$(command -v mencoder)" "$root/usr/bin/mencoder"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME/Desktop"
status=0
timeout 3 "$root/usr/bin/reelwright-converter" >"$WORK/program.log" 2>&1 || status=$?
[ $status -eq 124 ] || { cat "$WORK/program.log"; fail "the program ended by itself with $status"; }
grep -q '^Snapshot=.' "$XDG_CONFIG_HOME/Brindleco.ini" 2>/dev/null ||
    fail "the program did not record its samples"
grep -qx "Text1=$HOME/Desktop/" "$XDG_CONFIG_HOME/Brindleco.ini" 2>/dev/null ||
    fail "the program did not store its output folder"
# Without the window's library beside it, the executable says so instead of opening nothing.
mkdir -p "$WORK/alone"
cp "$program/reelwright-converter" "$WORK/alone/"
status=0
timeout 10 "$WORK/alone/reelwright-converter" >"$WORK/alone.log" 2>&1 || status=$?
[ $status -eq 1 ] && grep -q '^The window could not be opened: its library could not be loaded' \
    "$WORK/alone.log" || { cat "$WORK/alone.log"; fail "a missing window library ended with $status"; }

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
