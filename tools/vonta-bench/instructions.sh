#!/usr/bin/env bash
# Instructions per audio second of each benchmark scene, for Vonta and for the
# library's peer: counted by `perf stat` where the machine gives it hardware
# counters, else by valgrind's callgrind (slower, the same kind of count). Each
# scene is rendered once with its audio and once with none; the difference, per
# second of audio, leaves out building the engine.
#
# usage: tools/vonta-bench/instructions.sh [path/to/vonta-bench] [rate] [block]
set -euo pipefail

bench="${1:-build/tools/vonta-bench}"
rate="${2:-48000}"
block="${3:-256}"
if [ ! -x "$bench" ]; then
    echo "instructions.sh: no vonta-bench at '$bench'" >&2
    exit 2
fi

counter=""
if perf stat -x, -e instructions:u true 2>&1 | grep -q '^[0-9]'; then
    counter=perf
elif command -v valgrind >/dev/null 2>&1; then
    counter=callgrind
else
    echo "instructions.sh: neither perf with hardware counters nor valgrind is available" >&2
    exit 2
fi

count() {
    case "$counter" in
        perf)
            perf stat -x, -e instructions:u "$bench" "$@" 2>&1 >/dev/null | awk -F, '/instructions/ { print $1 }' ;;
        callgrind)
            valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" "$@" 2>&1 >/dev/null \
                | awk '/Collected :/ { print $NF }' ;;
    esac
}

echo "Instructions per audio second ($counter), $rate Hz, block $block"
printf '%-10s %16s %16s %12s\n' scene vonta "stk peer" "peer/vonta"
for scene in sounding session idle; do
    seconds=2
    [ "$scene" = session ] && seconds=22
    row=()
    for engine in vonta stk-peer; do
        full=$(count --render=$scene --engine=$engine --seconds=$seconds --rate="$rate" --block="$block")
        none=$(count --render=$scene --engine=$engine --seconds=0 --rate="$rate" --block="$block")
        row+=($(( (full - none) / seconds )))
    done
    printf '%-10s %16s %16s %11sx\n' "$scene" "${row[0]}" "${row[1]}" \
        "$(awk -v a="${row[1]}" -v b="${row[0]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
done
