#!/usr/bin/env bash
# Live audio reaches the picture: a JACK server with its dummy driver, a metronome played
# into the application's inputs, and the landscape rising out of the flat line of silence.
#   bash audio.sh <path to the Orbisk binary> <output folder for screenshots and logs>
# Skips (exit 0) only when the JACK server itself cannot be started here.
set -euo pipefail

app=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(realpath "$out")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/support/desktop.bash"

home=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$home"' EXIT

# As root and without a session bus: no device reservation, and a server name of our
# own, so that no other JACK server on this machine is disturbed or used.
export JACK_NO_AUDIO_RESERVATION=1
export JACK_DEFAULT_SERVER="orbisk-e2e-$$"

if ! command -v jackd > /dev/null; then
    echo "SKIP: jackd is not installed"
    exit 0
fi
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$out/jackd.log" 2>&1 &
e2e_pids+=($!)
jack_up=0
for _ in $(seq 50); do
    if jack_lsp > /dev/null 2>&1; then jack_up=1; break; fi
    sleep 0.2
done
if [[ $jack_up -eq 0 ]]; then
    cat "$out/jackd.log"
    echo "SKIP: the JACK server could not be started on this machine"
    exit 0
fi

e2e_start_display

e2e_write_jack_settings "$home"

e2e_start_app "$home" "$out/app.log"

ports=""
for _ in $(seq 50); do
    ports=$(jack_lsp 2> /dev/null | grep -E '^Orbisk:in_[12]$' || true)
    [[ $(wc -l <<< "$ports") -eq 2 ]] && break
    sleep 0.2
done
[[ $(wc -l <<< "$ports") -eq 2 ]] || e2e_fail "the application did not open the JACK device (ports: $(jack_lsp | tr '\n' ' '))"
jack_lsp -c > "$out/ports-before.txt"

# Silence first: the dummy driver's capture ports carry nothing. Let the picture settle.
for p in $ports; do
    jack_disconnect "system:capture_${p##*_}" "$p" 2> /dev/null || true
done
sleep 4
e2e_shot 01-silence

jack_metro --name orbisk-metro -b 240 -f 440 -A 0.9 -D 120 > "$out/metro.log" 2>&1 &
e2e_pids+=($!)
metro=""
for _ in $(seq 50); do
    metro=$(jack_lsp 2> /dev/null | grep -E '^orbisk-metro:' | head -n 1 || true)
    [[ -n "$metro" ]] && break
    sleep 0.2
done
[[ -n "$metro" ]] || e2e_fail "jack_metro did not come up"
for p in $ports; do
    jack_connect "$metro" "$p"
done
jack_lsp -c > "$out/ports-playing.txt"
sleep 5
e2e_shot 02-metronome
sleep 1
e2e_shot 03-metronome-later

# The picture: the view's design rectangle.
view=(49 41 608 462)
silence_spread=$(e2e_spread 01-silence "${view[@]}")
playing_spread=$(e2e_spread 02-metronome "${view[@]}")
convert "$out/01-silence.png" -crop "608x462+$((ed_x + 49))+$((ed_y + 41))" +repage "$out/silence-view.png"
convert "$out/02-metronome.png" -crop "608x462+$((ed_x + 49))+$((ed_y + 41))" +repage "$out/playing-view.png"
convert "$out/03-metronome-later.png" -crop "608x462+$((ed_x + 49))+$((ed_y + 41))" +repage "$out/later-view.png"
changed=$(compare -metric AE -fuzz 10% "$out/silence-view.png" "$out/playing-view.png" null: 2>&1 || true)
moving=$(compare -metric AE -fuzz 10% "$out/playing-view.png" "$out/later-view.png" null: 2>&1 || true)
echo "brightness spread: silence $silence_spread, playing $playing_spread"
echo "pixels changed by the signal: $changed; between two moments of it: $moving"

# Silence draws nothing over the backdrop. The signal draws the landscape: the standalone
# player never reports a running transport, so every band counts as fully correlated and
# the bands stand on the vertical centre line, rising with their level and moving on
# with the history while the metronome plays.
((silence_spread <= 2)) || e2e_fail "the picture is not the bare backdrop in silence (spread $silence_spread)"
((${changed%%.*} > 150)) || e2e_fail "the signal drew (almost) nothing: $changed pixels differ from silence"
((${moving%%.*} > 50)) || e2e_fail "the picture stands still while the signal plays ($moving pixels moved)"
((playing_spread > silence_spread)) || e2e_fail "the picture is a flat fill (spread $playing_spread)"

# The drawing lies around the middle column of the picture.
convert "$out/silence-view.png" -crop 120x462+244+0 +repage "$out/silence-middle.png"
convert "$out/playing-view.png" -crop 120x462+244+0 +repage "$out/playing-middle.png"
middle=$(compare -metric AE -fuzz 10% "$out/silence-middle.png" "$out/playing-middle.png" null: 2>&1 || true)
echo "of which around the middle: $middle"
((${middle%%.*} * 10 >= ${changed%%.*} * 8)) || e2e_fail "the landscape is not on the centre line ($middle of $changed)"

echo "PASS: audio"
