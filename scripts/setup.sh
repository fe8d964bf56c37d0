#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, only what is missing,
# and fetches the pinned fonts into deps/. Sourced by build.sh and test.sh.
set -euo pipefail

VONTA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

VONTA_PACKAGES=(
    g++ cmake ninja-build pkg-config ccache
    juce-modules-source libstk-dev libjack-jackd2-dev
    libgtest-dev libbenchmark-dev
    libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxrender-dev
    libxtst-dev  # the host tool sends mouse and keys to an editor through XTest
    fonts-dejavu-core xvfb xauth
    stk  # the library's own instrument wave tables, for the benchmark's reference peer
    clang libclang-rt-14-dev  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
)

vonta_sudo() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

vonta_install_packages() {
    local missing=()
    for p in "${VONTA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    # npm fetches the fonts; a machine may already have it from another source.
    if ! command -v npm >/dev/null 2>&1; then
        missing+=(npm)
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        vonta_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        # libstk-dev goes in together with JACK2's headers: alone it pulls JACK1.
        vonta_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# Overpass (OFL 1.1), pinned; the archive tool packs these into Assets.vma.
VONTA_FONT_VERSION=0.4.2
vonta_fetch_fonts() {
    local dest="$VONTA_ROOT/deps/fonts"
    if [ -f "$dest/Overpass_400Regular.ttf" ] && [ -f "$dest/Overpass_600SemiBold.ttf" ] \
        && [ -f "$dest/OverpassMono_600SemiBold.ttf" ] && [ -f "$dest/OFL.txt" ]; then
        return 0
    fi
    local tmp
    tmp="$(mktemp -d)"
    (cd "$tmp" && npm pack --silent "@expo-google-fonts/overpass@$VONTA_FONT_VERSION" \
        "@expo-google-fonts/overpass-mono@$VONTA_FONT_VERSION" >/dev/null)
    mkdir -p "$tmp/a" "$tmp/b" "$dest"
    tar xzf "$tmp/expo-google-fonts-overpass-$VONTA_FONT_VERSION.tgz" -C "$tmp/a"
    tar xzf "$tmp/expo-google-fonts-overpass-mono-$VONTA_FONT_VERSION.tgz" -C "$tmp/b"
    cp "$tmp/a/package/400Regular/Overpass_400Regular.ttf" "$dest/"
    cp "$tmp/a/package/600SemiBold/Overpass_600SemiBold.ttf" "$dest/"
    cp "$tmp/b/package/600SemiBold/OverpassMono_600SemiBold.ttf" "$dest/"
    cp "$tmp/a/package/LICENSE_FONT" "$dest/OFL.txt"
    rm -rf "$tmp"
}

# vonta_configure_and_build DIR [CMAKE_ARGS...] [--target TARGET...]
vonta_configure_and_build() {
    local dir="$1"; shift
    local configure=() targets=()
    while [ $# -gt 0 ]; do
        if [ "$1" = "--target" ]; then
            shift
            targets=("$@")
            break
        fi
        configure+=("$1")
        shift
    done
    export CCACHE_SLOPPINESS=time_macros
    cmake -S "$VONTA_ROOT" -B "$VONTA_ROOT/$dir" -G Ninja \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${configure[@]}" >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$VONTA_ROOT/$dir" --parallel "$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$VONTA_ROOT/$dir" --parallel "$(nproc)"
    fi
}
