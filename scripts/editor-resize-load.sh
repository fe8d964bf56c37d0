#!/usr/bin/env bash
# Opens the editor of a Vonta.vst3 RUNS times through vonta-host on a machine
# whose cores are all busy, asking for a size no layout fills (1010 x 250 and
# 1024 x 177 in turn), from which the editor goes on to 1024 x 335, three runs at
# a time, each on an X server of its own. Counts the pictures with wholly black
# rows or columns: parts of the editor that were never painted after it grew.
#
#   scripts/editor-resize-load.sh [BUNDLE] [RUNS]
#       BUNDLE  default ~/.vst3/Vonta.vst3
#       RUNS    default 60
#   BUSY_LOOPS=N   busy loops to start (default: one per core; 0 for none)
#   VONTA_BUILD_DIR   where vonta-host is built (default build/)
#
# Exits 0 when no picture has black rows, 1 when some have, 2 when a run fails;
# in the last two cases the pictures and logs are kept and their folder named.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bundle="${1:-$HOME/.vst3/Vonta.vst3}"
runs="${2:-60}"
host="${VONTA_BUILD_DIR:-$root/build}/tools/vonta-host"
busy="${BUSY_LOOPS:-$(nproc)}"
slots=3
sizes=("1010 250" "1024 177")

[ -x "$host" ] || { echo "no vonta-host at $host: build first" >&2; exit 2; }
[ -d "$bundle" ] || { echo "no bundle at $bundle" >&2; exit 2; }

out="$(mktemp -d)"
pids=()      # the X servers and busy loops
slot_pids=() # the loops that start the runs
cleanup() {
    # Only what this script started, by id; a run still going ends with its server.
    for pid in "${slot_pids[@]}" "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    # Kept when a run failed or a picture has black rows, else removed.
    if [ ! -e "$out/failed" ] && ! compgen -G "$out/*.black" >/dev/null; then
        rm -rf "$out"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One X server per slot, so that no run's window covers another's picture.
displays=()
for ((s = 0; s < slots; s++)); do
    # The server picks a free display number and writes it once it is ready.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$out/display-$s" >/dev/null 2>&1 &
    pids+=($!)
    tries=0
    while [ ! -s "$out/display-$s" ] && [ $((tries += 1)) -le 100 ]; do
        sleep 0.1
    done
    [ -s "$out/display-$s" ] || { echo "Xvfb did not start" >&2; exit 2; }
    displays+=(":$(head -n 1 "$out/display-$s")")
done

for ((i = 0; i < busy; i++)); do
    yes >/dev/null &
    pids+=($!)
done

# Slot s takes runs s, s + 3, s + 6, ...; even runs ask for the first size.
run_slot() {
    local s="$1" i w h picture status
    for ((i = s; i < runs; i += slots)); do
        read -r w h <<<"${sizes[i % 2]}"
        picture="$out/run-$(printf %03d "$i")-${w}x${h}.png"
        if ! DISPLAY="${displays[s]}" "$host" editor "$bundle" --width "$w" --height "$h" --wait 1500 \
            --out "$picture" >"$picture.log" 2>&1; then
            echo "run $i (${w} x ${h}) failed:" >&2
            cat "$picture.log" >&2
            touch "$out/failed"
            continue
        fi
        status=0
        "$root/scripts/black-strips.py" "$picture" >"$picture.strips" || status=$?
        if [ "$status" -eq 1 ]; then
            mv "$picture.strips" "$picture.black"
            cat "$picture.black"
        elif [ "$status" -ne 0 ]; then
            touch "$out/failed"
        fi
    done
}

for ((s = 0; s < slots; s++)); do
    run_slot "$s" &
    slot_pids+=($!)
done
for pid in "${slot_pids[@]}"; do
    wait "$pid"
done

black=$(find "$out" -name '*.black' | wc -l)
echo "$black of $runs pictures have black rows or columns ($busy busy loops)"
if [ -e "$out/failed" ] || [ "$black" -gt 0 ]; then
    echo "pictures and logs kept in $out"
fi
if [ -e "$out/failed" ]; then
    exit 2
fi
[ "$black" -eq 0 ]
