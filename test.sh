#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$VONTA_ROOT"

vonta_install_packages
vonta_fetch_fonts
vonta_configure_and_build build -DCMAKE_BUILD_TYPE=Release

# Tests that open windows or deliver real mouse events need a display.
run_ctest() {
    local dir="$1"; shift
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1600x1000x24" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@"
    else
        ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@"
    fi
}
run_ctest build
