#!/usr/bin/env bash
# The same sources converted by the Linux program and by the Windows program under Wine, each with
# its own encoder and sound decoder: each is told the same way, with the same picture frames, byte
# for byte, and the same length of sound, starting at the same moment against the picture.
# Usage: test_same_on_windows.sh LINUX_PROGRAM WORK_FOLDER WINE_COMMAND... WINDOWS_PROGRAM
set -euo pipefail

linux_program=$1
work=$2
shift 2
windows_program=("$@")
rm -rf "$work"
mkdir -p "$work/sources" "$work/linux" "$work/windows"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Four seconds of 25 pictures a second, with a tone from 2 seconds on; uneven frames run at 25 a
# second, then 12.5 from 2.5 seconds on.
picture=(-f lavfi -i testsrc=size=64x48:rate=25:duration=4)
tone=(-f lavfi -i "sine=frequency=440:sample_rate=48000:duration=4,volume=enable='lt(t,2)':volume=0")
video=(-c:v libx264 -g 25 -bf 0)
make() {
    local name=$1
    shift
    ffmpeg -v error -y "$@" -shortest "$work/sources/$name.mp4"
}
make aac "${picture[@]}" "${tone[@]}" "${video[@]}" -c:a aac
make ac3 "${picture[@]}" "${tone[@]}" "${video[@]}" -c:a ac3
make opus "${picture[@]}" "${tone[@]}" "${video[@]}" -c:a libopus
make late-sound "${picture[@]}" -itsoffset 0.5 "${tone[@]}" "${video[@]}" -c:a aac
make uneven-frames "${picture[@]}" "${tone[@]}" -filter_complex \
    "[0:v]select='if(lt(t,2.5),1,not(mod(n,2)))'[v]" -map '[v]' -map 1:a -vsync vfr \
    "${video[@]}" -c:a aac

windows_path() {
    echo "Z:${1//\//\\}"
}
"$linux_program" --convert --json --jobs 1 --output-folder "$work/linux" -- "$work/sources" \
    >"$work/linux.json" || fail "the Linux program exited with $?"
"${windows_program[@]}" --convert --json --jobs 1 --output-folder "$(windows_path "$work/windows")" \
    -- "$(windows_path "$work/sources")" | tr -d '\r' >"$work/windows.json" ||
    fail "the Windows program exited with $?"

# What the program told of a source, without the paths, which differ by system, and the time it
# took.
told() {
    grep -E "[/\\\\]$2\\.mp4\"" "$1" |
        sed -E 's/"(source|output)":"[^"]*",?//g; s/"seconds":[0-9.e-]*,?//' || true
}
picture_hash() {
    ffmpeg -v error -i "$1" -map 0:v -c copy -f md5 - 2>/dev/null
}
# The sound's kind and its length in bytes.
sound() {
    ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels \
        -of csv=p=0 "$1"
    ffprobe -v error -select_streams a:0 -show_entries packet=size -of csv=p=0 "$1" |
        awk '{ bytes += $1 } END { print bytes " bytes" }'
}
tone_start() {
    ffmpeg -v info -nostats -i "$1" -vn -af silencedetect=noise=-30dB:duration=0.05 -f null - 2>&1 |
        sed -n 's/.*silence_end: \([0-9.]*\).*/\1/p' | head -1
}
# A failure on Windows alone is shown again, with the Windows sound decoder's own messages on the
# frame copy, to tell a fault that comes every time from one that does not.
tell_windows_again() {
    local again=$work/windows-again/$1
    mkdir -p "$again"
    "${windows_program[@]}" --convert --json --jobs 1 --output-folder "$(windows_path "$again")" \
        -- "$(windows_path "$work/sources/$1.mp4")" | tr -d '\r' || true
    "${windows_program[@]:0:${#windows_program[@]}-1}" \
        "$(dirname "${windows_program[-1]}")/ffmpeg.exe" -nostdin -hide_banner -loglevel warning \
        -y -i "$(windows_path "$work/sources/$1.mp4")" -map 0:v:0 -c:v copy -r 25 \
        -avoid_negative_ts make_zero -f avi "$(windows_path "$again/frames.copy")" 2>&1 ||
        echo "the frame copy by hand exited with $?"
}
for name in aac ac3 opus late-sound uneven-frames; do
    linux=$work/linux/$name.avi
    windows=$work/windows/$name.avi
    if [ ! -s "$linux" ] || [ ! -s "$windows" ]; then
        fail "$name: no output (Linux: $(told "$work/linux.json" "$name"); Windows: $(told "$work/windows.json" "$name"))"
        [ -s "$windows" ] || tell_windows_again "$name"
        continue
    fi
    [ "$(told "$work/linux.json" "$name")" = "$(told "$work/windows.json" "$name")" ] ||
        fail "$name told differently: $(told "$work/linux.json" "$name") against $(told "$work/windows.json" "$name")"
    [ "$(picture_hash "$linux")" = "$(picture_hash "$windows")" ] ||
        fail "$name: the picture frames differ"
    [ "$(sound "$linux")" = "$(sound "$windows")" ] ||
        fail "$name: sound $(sound "$linux" | paste -sd' ') on Linux, $(sound "$windows" | paste -sd' ') on Windows"
    linux_tone=$(tone_start "$linux")
    windows_tone=$(tone_start "$windows")
    # Within 5 ms: the two decoders of Opus differ in their last digits.
    awk -v a="$linux_tone" -v b="$windows_tone" \
        'BEGIN { d = a - b; if (a == "" || b == "" || d > 0.005 || d < -0.005) exit 1 }' ||
        fail "$name: the tone starts at ${linux_tone:-none} s on Linux, ${windows_tone:-none} s on Windows"
    echo "$name: the same on both ($(sound "$windows" | paste -sd' '), tone at $windows_tone s)"
done
[ "$failures" -eq 0 ]
