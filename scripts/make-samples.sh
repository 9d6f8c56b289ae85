#!/usr/bin/env bash
# Makes the three sample videos that ship in the program's Samples folder: a few seconds of a
# test pattern with a tone each, H.264 video and AAC audio, small enough to keep in the repository.
# Usage: bash scripts/make-samples.sh [output folder]   (default: assets/program/Samples)
set -euo pipefail

REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OUT_DIR=${1:-"$REPO_ROOT/assets/program/Samples"}
mkdir -p "$OUT_DIR"

# name | video source | tone frequency in Hz
SAMPLES=(
    "Colour Bars.mp4|smptehdbars=size=320x180:rate=25|440"
    "Moving Pattern.mp4|testsrc2=size=320x180:rate=25|660"
    "Mandelbrot Zoom.mp4|mandelbrot=size=320x180:rate=25|330"
)

for sample in "${SAMPLES[@]}"; do
    IFS='|' read -r name video tone <<<"$sample"
    # Single-threaded, bit-exact and without metadata, so the same files come out every time.
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "$video" \
        -f lavfi -i "sine=frequency=$tone:sample_rate=44100" \
        -t 3 -map 0:v -map 1:a \
        -c:v libx264 -preset veryslow -crf 34 -pix_fmt yuv420p -threads 1 \
        -x264-params "threads=1" \
        -c:a aac -b:a 32k -ac 1 \
        -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
        -movflags +faststart \
        "$OUT_DIR/$name"
    echo "$OUT_DIR/$name: $(stat -c %s "$OUT_DIR/$name") bytes"
done
