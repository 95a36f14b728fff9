#!/usr/bin/env bash
# The window as a user meets it: help page, preset arrows, saving a preset, closing the
# window and finding everything again at the next start.
#   bash gui.sh <path to the Orbisk binary> <output folder for screenshots and logs>
set -euo pipefail

app=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(realpath "$out")
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/support/desktop.bash"

home=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$home"' EXIT
presets="$home/Documents/Halvenmoor Audio/Quarvel"
mkdir -p "$presets"

# One user preset of our own, with a backdrop no factory preset has. It is the last item
# of the list, so the previous-preset arrow wraps to it from the first item.
cat > "$presets/E2E Blue.preset" << 'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Parameters name="E2E Blue" bucket="33" energy="-80" history="120.0" convergence="0.05"
            interval="0.03" color0="ffff0000" color1="ffff8000" color2="ffffff00"
            color3="ff00ff00" color4="ff00ffff" color5="ffff00ff" background="ff1040c0"
            rainbow="0" cameraPosition="-8.0" x="0.0" y="1.5" z="1.25"/>
EOF
blue=(16 64 192)

e2e_start_display

# A design rectangle inside the picture, clear of the colour chooser's corner and of the
# landscape's middle: there the backdrop shows.
backdrop_area=(60 380 80 60)

backdrop_is() {
    local shot=$1 r=$2 g=$3 b=$4
    local got
    got=$(e2e_mean_colour "$shot" "${backdrop_area[@]}")
    e2e_colour_near "$got" "$r" "$g" "$b" 20 || { echo "backdrop of $shot is $got, expected $r $g $b" >&2; return 1; }
}

backdrop_is_not() {
    local shot=$1 r=$2 g=$3 b=$4
    local got
    got=$(e2e_mean_colour "$shot" "${backdrop_area[@]}")
    ! e2e_colour_near "$got" "$r" "$g" "$b" 20 || { echo "backdrop of $shot is still $got" >&2; return 1; }
}

help_shown() {
    local d
    d=$(e2e_difference_to "$1" "$repo/resources/Quarvel_Help_Menu.png" 49 41 608 462)
    echo "help page difference in $1: $d"
    awk -v d="$d" 'BEGIN { exit !(d < 0.08) }'
}

#--------------------------------------------------------------------------------------------
e2e_note "first start"
e2e_start_app "$home" "$out/app-first.log"
sleep 3
e2e_shot 01-start
first_x=$win_x
first_y=$win_y
[[ $win_w -ge 849 ]] || e2e_fail "window narrower than the design: $win_w"
! help_shown 01-start || e2e_fail "the help page shows at start"
backdrop_is_not 01-start "${blue[@]}" || e2e_fail "start preset has the test preset's backdrop"

e2e_note "eye logo opens the help page"
e2e_click_design 776 494 1
e2e_shot 02-help
help_shown 02-help || e2e_fail "the help page did not open"

e2e_note "close cross brings the picture back"
e2e_click_design $((49 + 575)) $((41 + 34)) 1.5
e2e_shot 03-help-closed
! help_shown 03-help-closed || e2e_fail "the help page did not close"

e2e_note "previous arrow wraps around to the user preset"
e2e_click_design 726 47 2
e2e_shot 04-prev
backdrop_is 04-prev "${blue[@]}" || e2e_fail "the previous arrow did not load E2E Blue"

e2e_note "next arrow wraps around to the first preset"
e2e_click_design 825 47 2
e2e_shot 05-next
backdrop_is_not 05-next "${blue[@]}" || e2e_fail "the next arrow did not leave E2E Blue"

e2e_click_design 726 47 2
e2e_shot 06-prev-again
backdrop_is 06-prev-again "${blue[@]}" || e2e_fail "the previous arrow did not load E2E Blue again"

e2e_note "save the current look under a new name"
e2e_click_design 778 69 1
dialog=$(xdotool search --onlyvisible --name '^Save Preset$' | head -n 1 || true)
[[ -n "$dialog" ]] || e2e_fail "the save dialog did not open"
e2e_shot 07-save-dialog
# The name field lies at (45, 95, 250, 30) in the 350 by 210 dialog, "Save" at the left of
# the two buttons near its bottom.
xdotool mousemove --window "$dialog" 170 110 click 1
xdotool key ctrl+a
xdotool type --delay 40 "E2E Saved"
sleep 0.5
e2e_shot 08-save-typed
xdotool mousemove --window "$dialog" 122 169 click 1
sleep 1.5
e2e_shot 09-saved

saved="$presets/E2E Saved.preset"
[[ -f "$saved" ]] || e2e_fail "no preset file was written"
cp "$saved" "$out/"
for attribute in 'name="E2E Saved"' 'bucket="33"' 'energy="-80"' 'background="ff1040c0"' 'color3="ff00ff00"' 'rainbow="0"'; do
    grep -q "$attribute" "$saved" || e2e_fail "saved preset lacks $attribute"
done
[[ -z "$(xdotool search --onlyvisible --name '^Save Preset$' || true)" ]] || e2e_fail "the save dialog stayed open"

e2e_note "close the window"
xdotool mousemove $((win_x + win_w - 21)) $((win_y + 16)) click 1
e2e_wait_exit "$app_pid" 15 || e2e_fail "the application did not quit on its close button"

settings="$home/.config/Orbisk.settings"
[[ -f "$settings" ]] || e2e_fail "no settings file at $settings"
cp "$settings" "$out/settings-first.xml"
e2e_state_strings "$home" > "$out/state-first.txt"
grep -qx "E2E Blue" "$out/state-first.txt" || e2e_fail "the saved state does not name E2E Blue"
grep -qx "ff1040c0" "$out/state-first.txt" || e2e_fail "the saved state lacks the blue backdrop"
[[ "$(e2e_setting "$home" windowX)" == "$first_x" ]] || e2e_fail "windowX not saved"
[[ "$(e2e_setting "$home" windowY)" == "$first_y" ]] || e2e_fail "windowY not saved"

# Leave E2E Blue the last item again, so that the next arrow wraps from it to the first.
rm "$saved"

#--------------------------------------------------------------------------------------------
e2e_note "second start: the state and the window come back"
e2e_start_app "$home" "$out/app-second.log"
sleep 3
e2e_shot 10-restart
[[ $win_x -eq $first_x && $win_y -eq $first_y ]] || e2e_fail "window at $win_x,$win_y, was $first_x,$first_y"
backdrop_is 10-restart "${blue[@]}" || e2e_fail "the restored state does not show E2E Blue"

e2e_note "next arrow from the restored selection"
e2e_click_design 825 47 2
e2e_shot 11-next-after-restart
backdrop_is_not 11-next-after-restart "${blue[@]}" || e2e_fail "the restored selection is not E2E Blue"

xdotool mousemove $((win_x + win_w - 21)) $((win_y + 16)) click 1
e2e_wait_exit "$app_pid" 15 || e2e_fail "the application did not quit the second time"
e2e_state_strings "$home" > "$out/state-second.txt"
if grep -qx "E2E Blue" "$out/state-second.txt"; then
    e2e_fail "the second session's preset change was not saved"
fi

echo "PASS: gui"
