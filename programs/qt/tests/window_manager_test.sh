#!/usr/bin/env bash
# What only a real window manager shows: Tornavik on a virtual display (Xvfb) under openbox.
# Opens the hints window twice and checks that each asks the window manager for a caption
# and nothing else (the Motif hints' decorations as well as its functions), that the second
# stands a caption's height down and right of the first, both inside the frame's client
# area, that minimising one by the window manager's own road brings it back, with the
# frame it went down with, that "Lösungsweg" opens beside the trainer it explains, and that
# the frame, restored from maximised, stands with its caption on the screen.
#
#   window_manager_test.sh PROGRAM
#
# Needs the Debian packages xvfb, openbox, xdotool, x11-utils and wmctrl.
set -uo pipefail

program="$1"
for tool in Xvfb openbox xdotool xprop xwininfo wmctrl; do
    command -v "$tool" >/dev/null || { echo "window_manager_test: $tool is missing" >&2; exit 1; }
done

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -f "$fifo"
}
trap cleanup EXIT

# A display number of Xvfb's own choosing.
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 number <"$fifo" || { echo "window_manager_test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
openbox >/dev/null 2>&1 &
pids+=($!)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Polls `$@` until it succeeds, for at most thirty seconds (a busy machine starts slowly).
eventually() {
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
count_is() { [[ "$(windows_named "$1" | wc -l)" -eq "$2" ]]; }
state_of() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
is_normal() { [[ "$(state_of "$1")" == Normal ]]; }
is_iconic() { [[ "$(state_of "$1")" == Iconic ]]; }
# The top left of the window manager's frame around the window.
frame_origin() {
    local id="$1"
    while :; do
        local parent
        parent="$(xwininfo -children -id "$id" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
        local root
        root="$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')"
        [[ -z "$parent" || "$parent" == "$root" ]] && break
        id="$parent"
    done
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The window manager first, as a desktop session starts it: the frame asks whether one
# looks after it when it opens.
wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
eventually wm_runs || { echo "window_manager_test: openbox did not start" >&2; exit 1; }
"$program" >/dev/null 2>&1 &
app=$!
pids+=($app)
eventually count_is Codieren 1 || { echo "window_manager_test: no frame" >&2; exit 1; }
frame="$(windows_named Codieren | head -1)"

for n in 1 2; do
    xdotool windowactivate --sync "$frame" >/dev/null 2>&1
    xdotool key alt+h
    eventually count_is Hinweise "$n" || fail "hints window $n did not open"
done
mapfile -t hints < <(windows_named Hinweise | sort)
# The frame's client area: its menu bar on top, then the area of its children.
read -r client_x client_y <<<"$(xwininfo -id "$frame" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"

for w in "${hints[@]}"; do
    got="$(xprop -id "$w" _MOTIF_WM_HINTS | sed 's/.* = //')"
    # Decorations and functions given; move only; border and caption only.
    [[ "$got" == "0x3, 0x4, 0xa, 0x0, 0x0" ]] || fail "hints window $w: _MOTIF_WM_HINTS = $got"
done

# "Lösungsweg" beside the trainer (596 pixels wide, in the top left of the frame's area),
# not over its task.
xdotool windowactivate --sync "$frame" >/dev/null 2>&1
xdotool key --delay 100 alt+z c
# F1 once the trainer is there to take it: pressed again until "Lösungsweg" shows.
working_opens() {
    xdotool key F1
    sleep 0.5
    count_is "Lösungsweg" 1
}
opened=false
for _ in $(seq 30); do
    working_opens && { opened=true; break; }
done
# The window is placed again once the window manager has framed it: polled until it
# stands where it belongs.
working_placed() {
    read -r lx ly <<<"$(frame_origin "$(windows_named "Lösungsweg" | head -1)")"
    [[ $lx -ge $((client_x + 596)) && $ly -ge $((client_y + 15)) ]]
}
if $opened; then
    if ! eventually working_placed; then
        [[ $lx -ge $((client_x + 596)) ]] ||
            fail "\"Lösungsweg\" stands at $lx, $ly, over the trainer (right edge beyond $((client_x + 596)))"
        [[ $ly -ge $((client_y + 15)) ]] ||
            fail "\"Lösungsweg\" stands at $lx, $ly, over the frame's menu bar (client area from $client_y)"
    fi
    xdotool key Return
else
    fail "F1 opened no \"Lösungsweg\""
fi

# Restored from maximised, the frame stands on the screen, caption and all.
is_maximised() { xprop -id "$frame" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
restored_on_screen() {
    read -r fx fy <<<"$(frame_origin "$frame")"
    fw="$(xwininfo -id "$frame" | awk '/Width:/ {print $2}')"
    [[ $fx -ge 0 && $fy -ge 0 && $fw -lt 1280 ]]
}
eventually is_maximised || fail "the frame did not open maximised"
wmctrl -i -r "$frame" -b remove,maximized_vert,maximized_horz
eventually restored_on_screen ||
    fail "the restored frame stands at $fx, $fy, $fw wide: its caption off the screen, or not restored"

if [[ ${#hints[@]} -eq 2 ]]; then
    read -r x1 y1 <<<"$(frame_origin "${hints[0]}")"
    read -r x2 y2 <<<"$(frame_origin "${hints[1]}")"
    dx=$((x2 - x1))
    dy=$((y2 - y1))
    if [[ $dx -lt 0 ]]; then dx=$((-dx)); dy=$((-dy)); fi
    # A caption's height, the same down as right.
    [[ $dx -ge 10 && $dx -le 40 && $dx -eq $dy ]] ||
        fail "the second hints window stands ($dx, $dy) from the first"
    # Below the frame's caption and menu bar, never over them.
    for y in "$y1" "$y2"; do
        [[ $y -ge $((client_y + 18)) ]] ||
            fail "a hints window stands at y $y, over the frame's menu bar (client area from $client_y)"
    done

    w="${hints[1]}"
    xdotool windowactivate --sync "$w" >/dev/null 2>&1
    xdotool windowminimize "$w"
    # It may vanish for a moment; then it is back, and so is the frame.
    sleep 0.5
    eventually is_normal "$w" || fail "the minimised hints window stayed minimised"
    eventually is_normal "$frame" || fail "the frame stayed minimised"

    # Minimising the frame is allowed: the hints windows go with it and stay with it.
    xdotool windowactivate --sync "$frame" >/dev/null 2>&1
    xdotool windowminimize "$frame"
    eventually is_iconic "$frame" || fail "the frame could not be minimised"
    sleep 0.5
    is_iconic "$frame" || fail "the frame came back by itself"
fi

kill -0 "$app" 2>/dev/null || fail "tornavik ended"
if [[ $failures -gt 0 ]]; then exit 1; fi
echo "window_manager_test: caption only, cascaded, no minimising by other roads"
