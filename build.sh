#!/usr/bin/env bash
# Installs what is missing, builds everything in build/, installs the plug-in
# (~/.vst3) and its data (the product folder: VONTA_DATA_ROOT, else /opt), and
# renders a demo through the installed plug-in.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
cd "$VONTA_ROOT"

vonta_install_packages
vonta_fetch_fonts
vonta_configure_and_build build -DCMAKE_BUILD_TYPE=Release

# The bundle goes to the invoking user's VST3 folder.
cmake --install build --component plugin

# The machine-wide data folder may need root; "User Presets" stays the user's.
data_root="${VONTA_DATA_ROOT:-/opt}"
if mkdir -p "$data_root/Vellmarck/Vonta" 2>/dev/null && [ -w "$data_root/Vellmarck/Vonta" ]; then
    cmake --install build --component data
else
    vonta_sudo env VONTA_DATA_ROOT="${VONTA_DATA_ROOT:-}" cmake --install build --component data
fi

# A few chords with the sustain pedal, through the installed module as a host plays it.
./build/tools/vonta-host render "${VONTA_VST3_DIR:-$HOME/.vst3}/Vonta.vst3" \
    --rate 48000 --blocks 512 --frames 480000 \
    --events resources/demo/demo-events.txt --out "$VONTA_ROOT/demo.wav"
echo "Demo: $VONTA_ROOT/demo.wav"
