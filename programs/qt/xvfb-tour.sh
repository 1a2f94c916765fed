#!/usr/bin/env bash
# A tour of Tornavik on a virtual display, for machines without one: starts Xvfb with a
# small window manager (openbox, so that windows get their frames), runs the program,
# opens every tool from the menu, writes a screenshot of each window, closes the program
# with "&Schließen" and reports its exit code, and prints the worksheet into a PDF beside
# the pictures. It tours twice: at 100 % and at 200 %
# (QT_SCALE_FACTOR=2 on a screen of twice the pixels), into 100/ and 200/ of the
# screenshot folder, so the two can be laid side by side: the same windows, sharper.
#
#   programs/qt/xvfb-tour.sh [PROGRAM [SCREENSHOT-DIR]]
#       (defaults: build/dev/programs/qt/tornavik, build/screenshots)
#
# The plain windows (hints, the calculator's help) are shot alone, client area only, so
# their size in pixels is the layout's; the frame is shot whole after each child opens.
#
# Needs the Debian packages xvfb, openbox, xdotool and imagemagick.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
program="${1:-$root/build/dev/programs/qt/tornavik}"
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

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    pids=()
}
trap 'cleanup; rm -rf "$work"' EXIT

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
shot() {  # folder, name, window id (default: the whole screen)
    sleep 0.8
    import -window "${3:-root}" "$1/$2.png"
    echo "xvfb-tour: $1/$2.png"
}

# F1 in a trainer shows the working of its task; Enter presses the focused "Ok".
working() {  # folder, name
    local shown
    keys F1
    if shown="$(window 'Lösungsweg')" && [[ -n "$shown" ]]; then
        shot "$1" "$2" "$shown"
        xdotool key --delay 60 Return
    else
        echo "xvfb-tour: F1 opened no \"Lösungsweg\"" >&2
    fi
}

tour() {  # scale percent
    local percent=$1 factor dir status=0
    factor=$(awk "BEGIN { print $percent / 100 }")
    dir="$shots/$percent"
    mkdir -p "$dir"
    local width=$((1280 * percent / 100)) height=$((1024 * percent / 100))

    # A display number nobody uses, chosen by the server itself.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" \
        >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    if [[ ! -s "$work/display" ]]; then
        echo "xvfb-tour: Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(head -1 "$work/display")"
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1

    # A bare server starts with Num Lock off; the calculator's keys are the keypad's with it on.
    xdotool key Num_Lock

    QT_SCALE_FACTOR=$factor "$program" &
    local app=$!

    frame="$(window Codieren)"
    shot "$dir" 01-start
    shot "$dir" 02-frame-and-splash  # the whole screen: the splash is a window of its own

    keys alt+z c
    shot "$dir" 03-codieren "$frame"
    working "$dir" 03-codieren-loesungsweg

    keys alt+z d
    shot "$dir" 04-decodieren "$frame"
    working "$dir" 04-decodieren-loesungsweg

    keys alt+t
    shot "$dir" 05-taschenrechner "$frame"

    # The calculator's help: Tab from the first power button to its "F1" button (six steps
    # while the column shows every power of 2) and press it with the space bar.
    xdotool key --delay 60 Tab Tab Tab Tab Tab Tab space
    local help hints
    if help="$(window 'Erläuterungen zum Taschenrechner')" && [[ -n "$help" ]]; then
        shot "$dir" 06-hilfe "$help"
        xdotool key --delay 60 Tab space  # its "Ok" button
    else
        echo "xvfb-tour: the calculator's help window did not open" >&2
    fi

    keys alt+h
    hints="$(window Hinweise)"
    shot "$dir" 07-hinweise "$hints"
    shot "$dir" 08-everything

    # The lesson code's window and the worksheet's, each left by its "Abbrechen" (the
    # focus starts in the code's entry, and on "Drucken ..." in the worksheet).
    local code sheet
    keys alt+z u
    if code="$(window Unterrichtscode)" && [[ -n "$code" ]]; then
        shot "$dir" 09-unterrichtscode "$code"
        xdotool key --delay 60 Tab Tab Tab space
    else
        echo "xvfb-tour: \"Unterrichtscode ...\" opened no window" >&2
    fi
    keys alt+d a
    if sheet="$(window Arbeitsblatt)" && [[ -n "$sheet" ]]; then
        shot "$dir" 10-arbeitsblatt "$sheet"
        xdotool key --delay 60 Tab space
    else
        echo "xvfb-tour: \"Arbeitsblatt ...\" opened no window" >&2
    fi

    # "&Schließen" from the "&Datei" menu closes every window, then the frame.
    keys alt+d s
    if timeout 20 tail --pid="$app" -f /dev/null; then
        wait "$app" || status=$?
        echo "xvfb-tour: tornavik at $percent % ended with exit code $status"
    else
        echo "xvfb-tour: tornavik at $percent % did not end after \"&Schließen\"" >&2
        kill "$app" 2>/dev/null || true
        status=124
    fi
    cleanup
    return "$status"
}

status=0
for percent in 100 200; do
    tour "$percent" || status=$?
done

# The worksheet as it comes out of the printer: the scenario that fills in the window and
# prints on real widgets, into a PDF beside the screenshots; its pages also as pictures.
scenario="$(dirname "$program")/../../scenario/qt/tornavik-qt-scenario"
if [[ -x "$scenario" ]]; then
    sheet="$shots/arbeitsblatt.pdf"
    if bash "$root/worksheet/tests/pdf_check.sh" "$scenario" \
        "$root/worksheet/scenarios/arbeitsblatt.scn" "$sheet"; then
        echo "xvfb-tour: $sheet (pages as $shots/arbeitsblatt-1.png, -2.png)"
    else
        status=1
    fi
else
    echo "xvfb-tour: no scenario program beside $program: no worksheet PDF" >&2
fi
exit "$status"
