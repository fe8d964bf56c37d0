#!/usr/bin/env bash
# A whole preset-browser session played on the editor of a built Vonta.vst3, as a
# person at the screen would: open the browser, save "My Pad", close it, step
# away and back with the bar's arrows, delete "My Pad" after the confirmation,
# import a preset file and export the current state. Every step leaves a
# screenshot in OUT_DIR; the data root is a temporary one.
#
#   scripts/preset-session.sh BUNDLE OUT_DIR   (the build's Assets.vma and factory
#                                               presets are taken from build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bundle="$1"
out="$2"
build="${VONTA_BUILD_DIR:-$root/build}"

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
product="$data/Vellmarck/Vonta"
mkdir -p "$product/appdata" "$product/User Presets" "$out"
cp "$build/Assets.vma" "$product/appdata/"
cp -r "$build/factory/Factory Presets" "$product/"
# The file the Load button's dialog is answered with, and where Export writes.
cp "$product/Factory Presets/03_Tremolo/02_Slow Pan.vontapreset" "$data/Imported Tone.vontapreset"

run() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
    else
        "$@"
    fi
}

# Window coordinates of the large layout: the bar's name and arrows, the
# browser's panel buttons, the save-as name field, the first preset row's
# delete button and the confirmation's Delete button.
bar=880,16; left=755,16; right=1003,16; dimmed=300,200
saveAs=818,37; load=896,37; export=967,37; nameField=950,170
trash=984,88; confirmDelete=953,205

VONTA_DATA_ROOT="$data" VONTA_IMPORT_FILE="$data/Imported Tone.vontapreset" VONTA_EXPORT_FILE="$out/exported" \
run "$build/tools/vonta-host" editor "$bundle" \
    --click $bar --wait 300 --shot "$out/01-browser-open.png" \
    --click $saveAs --wait 300 --click $nameField --wait 100 \
    --key backspace --key backspace --key backspace --key backspace --type "My Pad" --wait 200 \
    --shot "$out/02-name-typed.png" \
    --key return --wait 300 --shot "$out/03-my-pad-saved.png" \
    --click $dimmed --wait 300 --shot "$out/04-browser-closed.png" \
    --click $left --wait 300 --shot "$out/05-stepped-left.png" \
    --click $right --wait 300 --shot "$out/06-stepped-back.png" \
    --click $bar --wait 300 --click $trash --wait 300 --shot "$out/07-delete-asked.png" \
    --click $confirmDelete --wait 300 --shot "$out/08-my-pad-deleted.png" \
    --click $load --wait 300 --shot "$out/09-imported.png" \
    --click $export --wait 300 --click $dimmed --wait 300 \
    --out "$out/10-exported-and-closed.png"

echo "User Presets after the session:"
ls -la "$product/User Presets"
echo "Exported:"
ls -la "$out/exported.vontapreset"
