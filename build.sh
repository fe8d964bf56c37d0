#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and renders a demo.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$VONTA_ROOT"

vonta_install_packages
vonta_fetch_fonts
vonta_configure_and_build build -DCMAKE_BUILD_TYPE=Release

# A few chords with the sustain pedal.
./build/tools/vonta-render --rate 48000 --blocks 512 --frames 480000 \
    --events resources/demo/demo-events.txt --out "$VONTA_ROOT/demo.wav"
echo "Demo: $VONTA_ROOT/demo.wav"
