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

# Normalised RMSE (0 to 1) between the same design rectangle of two screenshots.
e2e_region_difference() {
    local first=$1 second=$2 x=$3 y=$4 w=$5 h=$6
    local geometry="${w}x${h}+$((ed_x + x))+$((ed_y + y))"
    convert "$out/$first.png" -crop "$geometry" +repage "$out/$first-region.png"
    convert "$out/$second.png" -crop "$geometry" +repage "$out/$second-region.png"
    # compare's status says whether the two differ, which is no failure here.
    { compare -metric RMSE "$out/$first-region.png" "$out/$second-region.png" null: 2>&1 || true; } |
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

# The bytes of the processor's state, one decimal number a line. The settings keep the state
# in the framework's own base-64 form ("<size>.<characters>", six bits a character, lowest
# bits first). Fails when the setting is missing or holds fewer bytes than its size says.
e2e_state_bytes() {
    local home=$1
    e2e_setting "$home" filterState | awk '
        BEGIN { table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"; size = -1 }
        {
            dot = index($0, "."); size = substr($0, 1, dot - 1) + 0; text = substr($0, dot + 1)
            bits = 0; held = 0; count = 0
            for (i = 1; i <= length(text) && count < size; i++) {
                bits += (index(table, substr(text, i, 1)) - 1) * 2 ^ held; held += 6
                while (held >= 8 && count < size) {
                    print bits % 256; bits = int(bits / 256); held -= 8; count++
                }
            }
        }
        END { exit !(size > 0 && count == size) }'
}

# The readable text inside the processor's state: every run of printable characters on a
# line of its own; whatever decodes of a state that does not.
e2e_state_strings() {
    { e2e_state_bytes "$1" || true; } | awk '
        $1 >= 32 && $1 < 127 { line = line sprintf("%c", $1); next }
        line != "" { print line; line = "" }
        END { if (line != "") print line }'
}

# The processor's state read as the framework's binary value tree: the type on the first
# line as "type=<name>", then one "<property>=<value>" line per property (doubles with nine
# significant digits, or nan, inf, -inf). Fails, saying why, on anything that does not hold
# together: a text without its end, a value of unknown kind or size, a child tree, bytes
# left over or missing.
e2e_state_record() {
    local bytes
    bytes=$(e2e_state_bytes "$1") || { echo "the state's base-64 text is shorter than its size" >&2; return 1; }
    awk '
        function bad(why) { print "state record: " why " at byte " p > "/dev/stderr"; failed = 1; exit 1 }
        function need(k) { if (p + k > n) bad("unexpected end") }
        function text(   t) {
            t = ""
            while (p < n && b[p] != 0) t = t sprintf("%c", b[p++])
            need(1); p++
            return t
        }
        function compressed(   k, v, i, negative) {
            need(1); k = b[p++]; negative = k >= 128; k %= 128
            if (k > 4) bad("compressed number of " k " bytes")
            need(k); v = 0
            for (i = 0; i < k; i++) v += b[p++] * 256 ^ i
            return negative ? -v : v
        }
        function int32(o,   v) {
            v = b[o] + b[o + 1] * 256 + b[o + 2] * 65536 + b[o + 3] * 16777216
            return v >= 2147483648 ? v - 4294967296 : v
        }
        function float64(o,   sign, e, m, i) {
            sign = b[o + 7] >= 128 ? -1 : 1
            e = (b[o + 7] % 128) * 16 + int(b[o + 6] / 16)
            m = b[o + 6] % 16
            for (i = 5; i >= 0; i--) m = m * 256 + b[o + i]
            if (e == 2047) return m != 0 ? "nan" : sign < 0 ? "-inf" : "inf"
            if (e == 0) return sprintf("%.9g", sign * m * 2 ^ -1074)
            return sprintf("%.9g", sign * (m + 2 ^ 52) * 2 ^ (e - 1075))
        }
        function value(   size, kind, start, v) {
            size = compressed()
            if (size < 1) bad("empty value")
            need(size); kind = b[p]; start = p + 1; p += size
            if (kind == 1 && size == 5) return int32(start)
            if (kind == 2 && size == 1) return "true"
            if (kind == 3 && size == 1) return "false"
            if (kind == 4 && size == 9) return float64(start)
            if (kind == 5 && size >= 2 && b[p - 1] == 0) {
                v = ""
                for (i = start; i < p - 1; i++) v = v sprintf("%c", b[i])
                return v
            }
            bad("value of kind " kind " and size " size)
        }
        { b[n++] = $1 + 0 }
        END {
            if (failed) exit 1
            p = 0
            print "type=" text()
            count = compressed()
            if (count < 0) bad("negative property count")
            for (j = 0; j < count; j++) { name = text(); print name "=" value() }
            if (compressed() != 0) bad("child trees")
            if (p != n) bad((n - p) " bytes left over")
        }' <<< "$bytes"
}
