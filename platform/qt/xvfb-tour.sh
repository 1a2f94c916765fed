#!/usr/bin/env bash
# A tour of Tornavik on a virtual display, for machines without one: starts Xvfb with a
# small window manager (openbox, so that windows get their frames), runs the program,
# opens every tool from the menu, writes a screenshot of each window to
# build/screenshots/, closes the program with "&Schließen" and reports its exit code.
#
#   platform/qt/xvfb-tour.sh [PROGRAM [SCREENSHOT-DIR]]
#       (defaults: build/dev/platform/qt/tornavik, build/screenshots)
#
# Needs the Debian packages xvfb, openbox, xdotool and imagemagick.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="${1:-$root/build/dev/platform/qt/tornavik}"
shots="${2:-${TORNAVIK_SCREENSHOTS:-$root/build/screenshots}}"

for tool in Xvfb openbox xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "xvfb-tour: $tool is missing (apt-get install xvfb openbox xdotool imagemagick)" >&2
        exit 1
    fi
done
if [[ ! -x "$program" ]]; then
    echo "xvfb-tour: no program at $program (build it first)" >&2
    exit 1
fi
mkdir -p "$shots"

# A display number nobody uses.
display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
export DISPLAY=":$display"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A bare server starts with Num Lock off; the calculator's keys are the keypad's with it on.
xdotool key Num_Lock

"$program" &
app=$!

# Waits for a top-level window titled exactly $1; prints its id.
window() {
    timeout 15 xdotool search --sync --onlyvisible --name "^$1\$" | head -1
}
# Keys as a keyboard types them, into the frame (synthetic events sent to one window would
# not reach the drop-down menus, which are windows of their own).
keys() {
    xdotool windowactivate --sync "$frame" >/dev/null 2>&1 || true
    xdotool key --delay 80 "$@"
}
shot() {  # name, window id (default: the whole screen)
    sleep 0.8
    import -window "${2:-root}" "$shots/$1.png"
    echo "xvfb-tour: $shots/$1.png"
}

frame="$(window Codieren)"
shot 01-start
shot 02-frame-and-splash  # the whole screen: the splash is a window of its own above the frame

# F1 in a trainer shows the working of its task; Enter presses the focused "Ok".
working() {  # name
    keys F1
    if shown="$(window 'Lösungsweg')" && [[ -n "$shown" ]]; then
        shot "$1" "$shown"
        xdotool key --delay 60 Return
    else
        echo "xvfb-tour: F1 opened no \"Lösungsweg\"" >&2
    fi
}

keys alt+z c
shot 03-codieren "$frame"
working 03-codieren-loesungsweg

keys alt+z d
shot 04-decodieren "$frame"
working 04-decodieren-loesungsweg

keys alt+t
shot 05-taschenrechner "$frame"

# The calculator's help: Tab to its "F1" button (the seventh in the Tab order while the
# column shows every power of 2) and press it with the space bar.
xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab space
if help="$(window 'Erläuterungen zum Taschenrechner')" && [[ -n "$help" ]]; then
    shot 06-hilfe "$help"
    xdotool key --delay 60 Tab space  # its "Ok" button
else
    echo "xvfb-tour: the calculator's help window did not open" >&2
fi

keys alt+h
hints="$(window Hinweise)"
shot 07-hinweise "$hints"
shot 08-everything

# "&Schließen" from the "&Datei" menu closes every window, then the frame.
keys alt+d s
status=0
if timeout 20 tail --pid="$app" -f /dev/null; then
    wait "$app" || status=$?
    echo "xvfb-tour: tornavik ended with exit code $status"
else
    echo "xvfb-tour: tornavik did not end after \"&Schließen\"" >&2
    kill "$app" 2>/dev/null || true
    status=124
fi
exit "$status"
