#!/usr/bin/env bash
# Installs everything the build, the application and the tests need on Debian 12 (run as root).
set -euo pipefail

packages=(
    # toolchain
    build-essential pkg-config cmake ninja-build ccache clang libclang-rt-14-dev libclang-rt-19-dev
    # the framework and the libraries it builds against
    juce-modules-source libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev
    libgl1-mesa-dev libgl1-mesa-dri fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev libbenchmark-dev
    # headless display, desktop automation, screenshots, audio without a sound card
    xvfb xdotool x11-utils imagemagick jackd2 jack-tools
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
