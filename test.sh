#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite, builds
# the JUCE-free configuration and runs its engine tests, then runs the engine,
# preset, widget, editor, preset-browser, processor and plug-in tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (the code that reads files and
# archives from disk, the browser's state blocks that change owners, and the
# plug-in as a host loads it), and fuzzes the readers of outside bytes and the
# audio callback briefly.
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

# The JUCE-free build: the engine, its benchmark and its tests on their own.
vonta_configure_and_build build-engine-only -DCMAKE_BUILD_TYPE=Release -DVONTA_BUILD_PLUGIN=OFF
run_ctest build-engine-only

vonta_configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVONTA_SANITIZE=address,undefined \
    --target vonta_engine_tests vonta_presets_tests vonta_widgets_tests vonta_editor_tests \
             vonta_presetview_tests vonta_processor_tests vonta_plugin_tests
# JUCE unloads libX11 before the leak check, which then cannot tell X's own
# allocations from ours; keeping it loaded lets the suppressions name it.
LD_PRELOAD="$(ldconfig -p | awk '/libX11\.so\.6 .*x86-64/ { print $NF; exit }')" \
    ASAN_OPTIONS="verify_asan_link_order=0" \
    LSAN_OPTIONS="suppressions=$VONTA_ROOT/scripts/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_ctest build-sanitize -L 'engine|presets|widgets|editor|presetview|processor|plugin'

# Each fuzz target for 30 s, all at once; scripts/fuzz.sh SECONDS runs them longer.
scripts/fuzz.sh 30
