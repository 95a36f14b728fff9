#!/usr/bin/env bash
# The window as a user meets it: help page, preset arrows, saving a preset, closing the
# window and finding everything again at the next start; picking a colour, collapsing and
# expanding the side panel, resizing by the corner, and a preset file of non-numbers.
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

# Wide and tall enough for the window at twice the design size, with room for the mouse
# to drag beyond it.
e2e_start_display 2048x1536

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

#--------------------------------------------------------------------------------------------
# The third start, near the screen's top left corner, so that the window can grow to twice
# the design size on screen. The selector's only user preset is now a hostile one.
rm "$presets/E2E Blue.preset"
cat > "$presets/E2E Hostile.preset" << 'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Parameters name="E2E Hostile" bucket="33" energy="-80" history="nan" convergence="nan"
            interval="nan" color0="ffff0000" color1="ffff8000" color2="ffffff00"
            color3="ff00ff00" color4="ff00ffff" color5="ffff00ff" background="ffc03010"
            rainbow="0" cameraPosition="nan" x="inf" y="-inf" z="nan"/>
EOF
hostile_red=(192 48 16)
sed -i -E 's/(<VALUE name="window[XY]" val=")[^"]*"/\110"/' "$home/.config/Orbisk.settings"

e2e_note "third start"
e2e_start_app "$home" "$out/app-third.log"
sleep 3
e2e_shot 12-third-start
[[ $win_x -eq 10 && $win_y -eq 10 ]] || e2e_fail "window at $win_x,$win_y, not at the stored 10,10"

e2e_note "pick a background colour"
# The background swatch's inner disc, inside its one-pixel ring.
swatch_inner=(771 408 7 7)
swatch_before=$(e2e_mean_colour 12-third-start "${swatch_inner[@]}")
e2e_click_design 774 411 1
e2e_shot 13-chooser-open
# The chooser covers (471, 51, 180, 90) of the design, its colour space (481, 61, 139, 70)
# with the gradient inset by 5; while the chooser is closed the flat backdrop shows there.
chooser_space=(490 70 120 50)
[[ $(e2e_spread 12-third-start "${chooser_space[@]}") -lt 8 ]] || e2e_fail "something already covers the chooser's place"
[[ $(e2e_spread 13-chooser-open "${chooser_space[@]}") -ge 30 ]] || e2e_fail "the colour chooser did not open"
# Near the colour space's top right: saturated and bright in the current hue, far from the
# marker of the dark backdrop colour and from the close button at the top left.
picked=$(e2e_mean_colour 13-chooser-open 599 71 3 3)
read -r pr pg pb <<< "$picked"
! e2e_colour_near "$swatch_before" "$pr" "$pg" "$pb" 40 || e2e_fail "the colour under the click ($picked) is the swatch's own"
e2e_click_design 600 72 1.5
e2e_shot 14-picked
swatch_after=$(e2e_mean_colour 14-picked "${swatch_inner[@]}")
echo "swatch $swatch_before, picked $picked, swatch now $swatch_after"
e2e_colour_near "$swatch_after" "$pr" "$pg" "$pb" 24 || e2e_fail "the swatch shows $swatch_after, not the picked $picked"
backdrop_is 14-picked "$pr" "$pg" "$pb" || e2e_fail "the backdrop did not take the picked colour"

e2e_note "collapse and expand the side panel"
# The arrow covers (673, 253, 18, 37) of the design. Collapsed, the editor is 707 design
# pixels wide at the same height; expanded, 849 again.
e2e_click_design 682 271 1
e2e_locate_editor
e2e_shot 15-collapsed
e2e_editor_size_near 707 542 0 || e2e_fail "collapsed, the editor is ${ed_w}x$ed_h, not 707x542"
[[ $win_x -eq 10 && $win_y -eq 10 ]] || e2e_fail "collapsing moved the window to $win_x,$win_y"
e2e_click_design 682 271 1
e2e_locate_editor
e2e_shot 16-expanded
e2e_editor_size_near 849 542 0 || e2e_fail "expanded, the editor is ${ed_w}x$ed_h, not 849x542"

e2e_note "resize by the corner"
# Limits from the 849 by 542 design: half is 424 (849 / 2 truncated) by 271, twice is 1698
# by 1084, and the ratio 849:542 holds in between. The framework rounds the width or the
# height from the ratio, which is divided in single precision, so a size may lie a pixel
# off the exact quotient (271 x 849 / 542 is 424.5): one pixel of tolerance.
e2e_drag_corner $((1800 - ed_w)) $((1150 - ed_h))
e2e_shot 17-largest
e2e_editor_size_near 1698 1084 || e2e_fail "dragged beyond twice the design, the editor is ${ed_w}x$ed_h, not 1698x1084"
e2e_drag_corner $((300 - ed_w)) $((180 - ed_h))
e2e_shot 18-smallest
e2e_editor_size_near 424 271 || e2e_fail "dragged below half the design, the editor is ${ed_w}x$ed_h, not 424x271"

# Collapsed at half the height the editor is 707 / 2 = 353.5, truncated 353, wide. The
# ratio becomes 707:542 while the limits stay those of the full design: at 1084 high the
# width is 1084 x 707 / 542 = 1414; at the smallest the width limit of 424 holds, with a
# height of 424 x 542 / 707 = 325.05, so 325.
e2e_click_design 682 271 1
e2e_locate_editor
e2e_shot 19-collapsed-small
e2e_editor_size_near 353 271 || e2e_fail "collapsed at half size, the editor is ${ed_w}x$ed_h, not 353x271"
e2e_drag_corner $((1800 - ed_w)) $((1150 - ed_h))
e2e_shot 20-collapsed-largest
e2e_editor_size_near 1414 1084 || e2e_fail "collapsed and dragged beyond twice, the editor is ${ed_w}x$ed_h, not 1414x1084"
e2e_drag_corner $((300 - ed_w)) $((180 - ed_h))
e2e_shot 21-collapsed-smallest
e2e_editor_size_near 424 325 || e2e_fail "collapsed and dragged below half, the editor is ${ed_w}x$ed_h, not 424x325"

# Expanded at 325 high: 325 x 849 / 542 = 509.09, so 509 wide. Then back to the design size.
e2e_click_design 682 271 1
e2e_locate_editor
e2e_editor_size_near 509 325 || e2e_fail "expanded at 325 high, the editor is ${ed_w}x$ed_h, not 509x325"
e2e_drag_corner $((849 - ed_w)) $((542 - ed_h))
e2e_shot 22-design-again
e2e_editor_size_near 849 542 0 || e2e_fail "dragged back, the editor is ${ed_w}x$ed_h, not 849x542"

e2e_note "choose the hostile preset in the selector"
# The selector shows the restored Hello World, its first item; in the open list the up key
# wraps around to the last item, the only user file.
e2e_click_design 777 48 1
e2e_shot 23-list-open
xdotool key Up
sleep 0.3
xdotool key Return
sleep 2
e2e_shot 24-hostile

e2e_note "the window still answers: the help page opens and closes"
e2e_click_design 776 494 1.5
e2e_shot 25-help-after-hostile
help_shown 25-help-after-hostile || e2e_fail "the window stopped answering after the hostile preset"
e2e_click_design $((49 + 575)) $((41 + 34)) 1.5
e2e_shot 26-help-closed-after-hostile
! help_shown 26-help-closed-after-hostile || e2e_fail "the help page did not close after the hostile preset"
selector_change=$(e2e_region_difference 22-design-again 26-help-closed-after-hostile 729 40 96 17)
echo "selector difference: $selector_change"
awk -v d="$selector_change" 'BEGIN { exit !(d > 0.05) }' || e2e_fail "the selector still shows the same text"
backdrop_is 26-help-closed-after-hostile "${hostile_red[@]}" || e2e_fail "the hostile preset's backdrop does not show"

e2e_note "close the window and read the state"
xdotool mousemove $((win_x + win_w - 21)) $((win_y + 16)) click 1
e2e_wait_exit "$app_pid" 15 || e2e_fail "the application did not quit on its close button after the hostile preset"
cp "$home/.config/Orbisk.settings" "$out/settings-third.xml"
e2e_state_record "$home" > "$out/state-third.txt" || e2e_fail "the saved state does not decode"
cat "$out/state-third.txt"
head -n 1 "$out/state-third.txt" | grep -qx 'type=Parameters' || e2e_fail "the saved state is not a parameter record"
for key in name bucket energy history convergence interval color0 color1 color2 color3 color4 color5 \
    background rainbow cameraPosition x y z; do
    grep -q "^$key=" "$out/state-third.txt" || e2e_fail "the saved state lacks $key"
done
grep -qx 'name=E2E Hostile' "$out/state-third.txt" || e2e_fail "the saved state does not name E2E Hostile"
grep -qx 'background=ffc03010' "$out/state-third.txt" || e2e_fail "the saved state lacks the hostile preset's backdrop"

e2e_note "fourth start: the application reads that state back"
e2e_start_app "$home" "$out/app-fourth.log"
sleep 3
e2e_shot 27-fourth-start
backdrop_is 27-fourth-start "${hostile_red[@]}" || e2e_fail "the restored state does not show the hostile backdrop"
e2e_click_design 776 494 1.5
e2e_shot 28-help-fourth
help_shown 28-help-fourth || e2e_fail "the window does not answer after restoring the hostile state"
xdotool mousemove $((win_x + win_w - 21)) $((win_y + 16)) click 1
e2e_wait_exit "$app_pid" 15 || e2e_fail "the application did not quit after restoring the hostile state"

echo "PASS: gui"
