#!/usr/bin/env bash
# Regenerates the pictures and the factory preset set in resources/.
#
# Builds tools/ (a separate JUCE console program) outside the source tree,
# paints every picture, writes FactoryPresets.xml, interlaces rainbow.png with
# ImageMagick (JUCE only writes non-interlaced PNGs) and checks each file's
# kind and size before copying it into resources/. The shaders are hand-written
# and left alone.
#
#   tools/generate-resources.sh            uses /tmp/orbisk-resource-tool-build
#   ORBISK_TOOL_BUILD_DIR=dir tools/generate-resources.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
resources=$(dirname "$here")/resources
build=${ORBISK_TOOL_BUILD_DIR:-/tmp/orbisk-resource-tool-build}

if ! command -v convert >/dev/null; then
    echo "ImageMagick's convert is needed to interlace rainbow.png (apt-get install -y imagemagick)" >&2
    exit 1
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
tool=$build/orbisk-resource-tool_artefacts/Release/orbisk-resource-tool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" artwork "$work"
"$tool" presets "$work/FactoryPresets.xml"

# Interlace (Adam7) and keep 8-bit RGBA; leave out the time stamps so that a
# rerun gives the same bytes.
convert "$work/rainbow.png" -strip -interlace PNG -define png:exclude-chunks=date,time \
    PNG32:"$work/rainbow-interlaced.png"
"$tool" same-pixels "$work/rainbow.png" "$work/rainbow-interlaced.png"
mv "$work/rainbow-interlaced.png" "$work/rainbow.png"

fail() { echo "generate-resources: $*" >&2; exit 1; }

# The first 29 bytes of a PNG: signature, IHDR length and type, then width,
# height, bit depth, colour type, compression, filter and interlace method.
check_png() { # file width height interlace
    local b
    read -r -a b <<< "$(od -An -v -tu1 -w29 -N29 "$1")"
    [[ "${b[*]:0:8}" == "137 80 78 71 13 10 26 10" && "${b[*]:12:4}" == "73 72 68 82" ]] || fail "$1 is not a PNG"
    local w=$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] ))
    local h=$(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))
    [[ $w == "$2" && $h == "$3" ]] || fail "$1 is ${w}x${h}, not ${2}x${3}"
    [[ ${b[24]} == 8 && ${b[25]} == 6 ]] || fail "$1 is not 8-bit RGBA (depth ${b[24]}, colour type ${b[25]})"
    [[ ${b[28]} == "$4" ]] || fail "$1 has interlace method ${b[28]}, not $4"
}

# Baseline JPEG: the frame header is SOF0 (ff c0) with three components.
# (The hex dump is matched at even offsets only, so a pattern cannot straddle bytes.)
check_jpeg() { # file width height
    local header
    header=ffc0001108$(printf '%04x%04x' "$3" "$2")03
    od -An -v -tx1 "$1" | tr -d ' \n' | grep -Eq "^(..)*$header" \
        || fail "$1 has no baseline frame header of ${2}x${3} with three components"
}

check_jpeg "$work/Full_Plugin_Cropped_2.jpg" 2827 1801
check_png "$work/rainbow.png" 497 476 1
check_png "$work/Sidebar_Slider.png" 223 82 0
check_jpeg "$work/SavePreset.jpeg" 225 225
check_png "$work/next.png" 28 35 0
check_png "$work/prev.png" 27 35 0
check_png "$work/Quarvel_Help_Menu.png" 1240 920 0
check_png "$work/Maximize_arrow.png" 72 148 0
check_png "$work/Minimize_arrow.png" 72 148 0
LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/FactoryPresets.xml" && fail "FactoryPresets.xml is not plain ASCII"

for f in Full_Plugin_Cropped_2.jpg rainbow.png Sidebar_Slider.png SavePreset.jpeg next.png prev.png \
         Quarvel_Help_Menu.png Maximize_arrow.png Minimize_arrow.png FactoryPresets.xml; do
    cp "$work/$f" "$resources/$f"
done
echo "resources/ regenerated"
