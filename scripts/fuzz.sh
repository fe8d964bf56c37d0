#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS] [TARGET...]
#   Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
#   into build-fuzz/ and fuzzes each of them for SECONDS (default 300), all at
#   once, from the seeds the build writes. Exits non-zero when any target finds
#   something; the input that did is kept in build-fuzz/fuzz/findings/TARGET/ and
#   `build-fuzz/fuzz/TARGET FILE` replays it.
#
#   A target whose reproducers (inputs of faults found earlier) still fail in
#   this tree is not fuzzed, since it would only find that fault again at once:
#   it runs its seeds instead, and the fuzzing resumes once the fault is mended.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cd "$VONTA_ROOT"

seconds="${1:-300}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(state_reader preset_import preset_folders asset_archive midi_stream)
fi

vonta_install_packages
vonta_fetch_fonts
# The coverage ignore list is read by the compiler, not named in its command.
export CCACHE_EXTRAFILES="$VONTA_ROOT/tests/fuzz/coverage-ignore.txt"
vonta_configure_and_build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVONTA_FUZZ=ON -DVONTA_BUILD_TESTS=OFF \
    --target vonta_fuzz

out="$VONTA_ROOT/build-fuzz/fuzz"
export LSAN_OPTIONS="suppressions=$VONTA_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"

# What each target reads: a host state, preset bytes, names for the preset
# folders, an archive holding fonts, a MIDI program.
max_len() {
    case "$1" in
        state_reader) echo 128 ;;
        preset_import) echo 256 ;;
        preset_folders) echo 512 ;;
        asset_archive) echo 262144 ;;
        *) echo 4096 ;;
    esac
}

# run_target NAME: writes the outcome into build-fuzz/fuzz/run/NAME/, returns non-zero on a finding.
run_target() {
    local name="$1"
    local bin="$out/$name" work="$out/run/$name" seeds="$out/inputs/seeds/$name"
    # Reproducers the build writes, and those kept as found.
    local reproducers="$out/inputs/reproducers/$name"
    local options=(-max_len="$(max_len "$name")" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1)
    rm -rf "$work"
    mkdir -p "$work/corpus" "$out/findings/$name"

    local unmended=()
    for input in "$reproducers"/* "$VONTA_ROOT/tests/fuzz/reproducers/$name"/*; do
        [ -f "$input" ] || continue
        if ! "$bin" "${options[@]}" "$input" >"$work/reproducer-$(basename "$input").log" 2>&1; then
            unmended+=("$(basename "$input")")
        fi
    done

    if [ ${#unmended[@]} -gt 0 ]; then
        echo "${unmended[*]}" >"$work/unmended"
        "$bin" "${options[@]}" -runs=0 "$work/corpus" "$seeds" >"$work/log" 2>&1
    else
        "$bin" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$out/findings/$name/" \
            "$work/corpus" "$seeds" >"$work/log" 2>&1
    fi
}

echo "Fuzzing ${targets[*]} for ${seconds} s each"
pids=()
for name in "${targets[@]}"; do
    run_target "$name" &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    name="${targets[$i]}"
    work="$out/run/$name"
    status=0
    wait "${pids[$i]}" || status=$?
    runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" 2>/dev/null | grep -o '[0-9]*$' || echo '?')"
    if [ "$status" -ne 0 ]; then
        failed=1
        echo "$name: FOUND A FAULT (exit $status) after ${runs} inputs; log $work/log"
        grep -E 'FUZZ CHECK FAILED|ERROR: |SUMMARY: |runtime error|Test unit written to|artifact_prefix' "$work/log" | head -n 12 | sed 's/^/    /'
    elif [ -f "$work/unmended" ]; then
        echo "$name: known fault not mended in this tree ($(cat "$work/unmended")): ran its ${runs} seeds only, clean"
    else
        echo "$name: ${runs} inputs in ${seconds} s, clean"
    fi
done
exit "$failed"
