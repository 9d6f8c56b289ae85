#!/usr/bin/env bash
# Installs what is missing, checks the sources' layout, builds, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing "${PACKAGES[@]}"
check_format
build_program
cd "$BUILD_DIR"
ctest --output-on-failure
# The Windows build of what has its Windows form so far, tested under Wine.
bash "$REPO_ROOT/scripts/windows.sh"
