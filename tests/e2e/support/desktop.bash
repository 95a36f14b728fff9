# Shared helpers of the end-to-end scripts: a private X server, the application under a
# temporary home folder, clicks and screenshots, pixel checks and the settings file.
# Sourced, not run; the scripts that source it call e2e_cleanup on exit.

e2e_pids=()

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_note() {
    echo "--- $*"
}

# Ends only what this script started, newest first.
e2e_cleanup() {
    local i
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
        kill "${e2e_pids[i]}" 2> /dev/null || true
        wait "${e2e_pids[i]}" 2> /dev/null || true
    done
    e2e_pids=()
}

# Starts Xvfb on ORBISK_E2E_DISPLAY, or on the first free display from 140 on, and exports DISPLAY.
# Usage: e2e_start_display [screen size as WIDTHxHEIGHT, 1280x800 unless given]
e2e_start_display() {
    local size=${1:-1280x800}
    local n=${ORBISK_E2E_DISPLAY:-}
    if [[ -z "$n" ]]; then
        n=140
        while [[ -e /tmp/.X${n}-lock || -e /tmp/.X11-unix/X${n} ]]; do n=$((n + 1)); done
    fi
    Xvfb ":$n" -screen 0 "${size}x24" +extension GLX -nolisten tcp > "$out/xvfb.log" 2>&1 &
    e2e_pids+=($!)
    export DISPLAY=":$n"
    local _
    for _ in $(seq 100); do
        xdpyinfo > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    e2e_fail "Xvfb did not start on :$n"
}

# The wrapper's settings as its audio dialog would leave them: the JACK device, both stereo
# channels, and the input not muted. Usage: e2e_write_jack_settings <home>
e2e_write_jack_settings() {
    mkdir -p "$1/.config"
    cat > "$1/.config/Orbisk.settings" << 'EOF'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceInChans="11" audioDeviceOutChans="11"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
EOF
}

# Starts the application with the given home folder; sets app_pid, app_window, the frame
# around the editor and the editor's place (e2e_locate_editor). Usage: e2e_start_app <home> <log>
e2e_start_app() {
    local home=$1 log=$2
    HOME="$home" "$app" > "$log" 2>&1 &
    app_pid=$!
    e2e_pids+=("$app_pid")
    app_window=""
    local _
    for _ in $(seq 150); do
        app_window=$(xdotool search --onlyvisible --name '^Orbisk$' 2> /dev/null | head -n 1 || true)
        [[ -n "$app_window" ]] && break
        kill -0 "$app_pid" 2> /dev/null || e2e_fail "the application exited at start (see $log)"
        sleep 0.1
    done
    [[ -n "$app_window" ]] || e2e_fail "no window named Orbisk appeared"
    # A new editor always opens at the full 849 by 542 design; whatever the window has
    # beyond that is its frame: the even border, the title bar and, while the input is
    # muted, the wrapper's notification bar. The frame stays while the editor is resized.
    e2e_window_geometry
    frame_w=$((win_w - 849))
    frame_h=$((win_h - 542))
    e2e_locate_editor
}

# Sets win_x, win_y, win_w, win_h from the application's window as the X server has it.
e2e_window_geometry() {
    local info
    info=$(xwininfo -id "$app_window")
    win_x=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
    win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
    win_w=$(awk '/Width:/ {print $2}' <<< "$info")
    win_h=$(awk '/Height:/ {print $2}' <<< "$info")
}

# The editor sits at the bottom of the window's content, inside the even border.
# Reads the window afresh and sets win_*, ed_w, ed_h (the editor's size on screen) and
# ed_x, ed_y (screen position of design pixel 0, 0).
e2e_locate_editor() {
    e2e_window_geometry
    ed_w=$((win_w - frame_w))
    ed_h=$((win_h - frame_h))
    local border=$((frame_w / 2))
    ed_x=$((win_x + border))
    ed_y=$((win_y + win_h - border - ed_h))
}

# True when the editor is w by h pixels, give or take the tolerance (1 unless given).
e2e_editor_size_near() {
    local w=$1 h=$2 tolerance=${3:-1}
    local dw=$((ed_w - w)) dh=$((ed_h - h))
    ((dw < 0)) && dw=$((-dw))
    ((dh < 0)) && dh=$((-dh))
    ((dw <= tolerance && dh <= tolerance))
}

# Drags the editor's resize corner (the framework's, at its bottom right) by dx, dy screen
# pixels in a few steps, lets go, and locates the editor again. Usage: e2e_drag_corner dx dy
e2e_drag_corner() {
    local dx=$1 dy=$2 i
    local x=$((ed_x + ed_w - 4)) y=$((ed_y + ed_h - 4))
    xdotool mousemove "$x" "$y" mousedown 1
    sleep 0.1
    for i in 1 2 3; do
        xdotool mousemove $((x + dx * i / 3)) $((y + dy * i / 3))
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 0.6
    e2e_locate_editor
}

# Waits until the application's process has ended, at most the given seconds.
e2e_wait_exit() {
    local pid=$1 seconds=$2 _
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2> /dev/null || { wait "$pid" 2> /dev/null || true; return 0; }
        sleep 0.1
    done
    return 1
}

# Clicks at a point of the 849 by 542 design. The main view scales the design with the
# editor's height, so the point is scaled the same way (to the nearest pixel).
e2e_click_design() {
    xdotool mousemove $((ed_x + ($1 * ed_h + 271) / 542)) $((ed_y + ($2 * ed_h + 271) / 542)) click 1
    sleep "${3:-0.6}"
}

e2e_shot() {
    import -window root "$out/$1.png"
}

# Mean colour of a design rectangle (x y w h) in a screenshot, as "r g b" from 0 to 255.
e2e_mean_colour() {
    local shot=$1 x=$2 y=$3 w=$4 h=$5
    convert "$out/$shot.png" -crop "${w}x${h}+$((ed_x + x))+$((ed_y + y))" +repage -scale '1x1!' \
        -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}

# Standard deviation of a design rectangle's brightness, 0 to 255: 0 for a flat fill.
e2e_spread() {
    local shot=$1 x=$2 y=$3 w=$4 h=$5
    convert "$out/$shot.png" -crop "${w}x${h}+$((ed_x + x))+$((ed_y + y))" +repage -colorspace Gray \
        -format '%[fx:round(255*standard_deviation)]' info:
}

# Normalised RMSE (0 to 1) between a design rectangle of a screenshot and a picture
# stretched to the rectangle's size.
e2e_difference_to() {
    local shot=$1 picture=$2 x=$3 y=$4 w=$5 h=$6
    convert "$out/$shot.png" -crop "${w}x${h}+$((ed_x + x))+$((ed_y + y))" +repage "$out/$shot-crop.png"
    convert "$picture" -resize "${w}x${h}!" "$out/$shot-expected.png"
    compare -metric RMSE "$out/$shot-crop.png" "$out/$shot-expected.png" null: 2>&1 |
        sed -E 's/.*\(([0-9.e+-]+)\).*/\1/'
}

# True when the colour "r g b" lies within the tolerance of the expected r g b.
e2e_colour_near() {
    local got=($1) r=$2 g=$3 b=$4 tolerance=${5:-24}
    local d
    for d in $((got[0] - r)) $((got[1] - g)) $((got[2] - b)); do
        ((d < 0)) && d=$((-d))
        ((d <= tolerance)) || return 1
    done
    return 0
}

# The value of a key in the wrapper's settings file.
e2e_setting() {
    local home=$1 key=$2
    sed -n -E "s/.*<VALUE name=\"$key\" val=\"([^\"]*)\".*/\1/p" "$home/.config/Orbisk.settings"
}

# The readable text inside the processor's state: the settings keep it in the framework's
# own base-64 form ("<size>.<characters>", six bits a character, lowest bits first).
# Prints every run of printable characters on a line of its own.
e2e_state_strings() {
    local home=$1
    e2e_setting "$home" filterState | awk '
        BEGIN { table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+" }
        {
            dot = index($0, "."); size = substr($0, 1, dot - 1) + 0; text = substr($0, dot + 1)
            bits = 0; held = 0; count = 0; line = ""
            for (i = 1; i <= length(text) && count < size; i++) {
                bits += (index(table, substr(text, i, 1)) - 1) * 2 ^ held; held += 6
                while (held >= 8 && count < size) {
                    byte = bits % 256; bits = int(bits / 256); held -= 8; count++
                    if (byte >= 32 && byte < 127) line = line sprintf("%c", byte)
                    else if (line != "") { print line; line = "" }
                }
            }
            if (line != "") print line
        }'
}
