#!/usr/bin/env bash
# Takes the README's screenshot, docs/screenshot.png, from an already built application:
#   bash scripts/screenshot.sh [path to the Orbisk binary]   (default: the release build)
# Builds nothing. Runs the application on a private X server with a temporary home folder;
# when JACK is installed, a metronome plays into it so that the picture shows a landscape.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

app=$(realpath "${1:-build/Orbisk_artefacts/Release/Standalone/Orbisk}")
[[ -x "$app" ]] || { echo "no application at $app: build it first (scripts/build.sh)" >&2; exit 1; }

out=$(mktemp -d)
home=$(mktemp -d)
source tests/e2e/support/desktop.bash
trap 'e2e_cleanup; rm -rf "$home" "$out"' EXIT

export JACK_NO_AUDIO_RESERVATION=1
export JACK_DEFAULT_SERVER="orbisk-shot-$$"
with_audio=0
if command -v jackd > /dev/null && command -v jack_metro > /dev/null; then
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$out/jackd.log" 2>&1 &
    e2e_pids+=($!)
    for _ in $(seq 50); do
        if jack_lsp > /dev/null 2>&1; then with_audio=1; break; fi
        sleep 0.2
    done
fi

if [[ $with_audio -eq 1 ]]; then
    e2e_write_jack_settings "$home"
fi

e2e_start_display
e2e_start_app "$home" "$out/app.log"

if [[ $with_audio -eq 1 ]]; then
    jack_metro --name orbisk-shot-metro -b 200 -f 330 -A 0.9 -D 200 > "$out/metro.log" 2>&1 &
    e2e_pids+=($!)
    sleep 1
    for p in $(jack_lsp | grep -E '^Orbisk:in_[12]$'); do
        jack_disconnect "system:capture_${p##*_}" "$p" 2> /dev/null || true
        jack_connect orbisk-shot-metro:200_bpm "$p" || true
    done
else
    echo "JACK is not available: the picture stays silent"
fi

sleep 6
e2e_locate_editor
mkdir -p "$repo/docs"
import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$repo/docs/screenshot.png"
echo "saved docs/screenshot.png (${win_w}x${win_h})"
