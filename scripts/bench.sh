#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark; each prints its figures and target.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build_program
export QT_QPA_PLATFORM=offscreen
for bench in "$BUILD_DIR"/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench"
done
