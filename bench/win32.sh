#!/usr/bin/env bash
# tornavik.exe against the least Win32 program that shows the same at start (a maximised
# MDI frame with a menu and a splash over it: minimal_win32.cpp), both under Wine on one
# Xvfb, in interleaved rounds, measured from outside only: from just before the process is
# created until its frame and splash are viewable (tornavik-bench-xstart, by the windows'
# _NET_WM_PID), the peak resident memory a second later, and the size of the exe as the
# installer ships it. Then, each program with a Wine prefix of its own, a keypad digit into
# the calculator against a plain EDIT in an MDI child of the minimal program, on two
# displays in turns (XTEST until XDamage, tornavik-bench-xinput), and 100 calculators
# opened from the menu against the minimal program's 100 MDI children with the calculator's
# controls (win32_probe.cpp: the time until all are shown, the windows each takes; the
# resident memory from /proc). Prints NAME VALUE UNIT per figure; what they are made of goes
# to standard error.
#
#   bash bench/win32.sh RELEASE_BUILD_DIR WINDOWS_RELEASE_BUILD_DIR
#
# TORNAVIK_BENCH_RUNS sets the number of start rounds (default 9), TORNAVIK_BENCH_TOOL_RUNS
# the rounds of 100 windows (default 3), TORNAVIK_BENCH_E2E the keys into each (default 300).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
release=$(cd "${1:?usage: bash bench/win32.sh RELEASE_BUILD_DIR WINDOWS_RELEASE_BUILD_DIR}" && pwd)
windows=$(cd "${2:?usage: bash bench/win32.sh RELEASE_BUILD_DIR WINDOWS_RELEASE_BUILD_DIR}" && pwd)
xstart=$release/bench/tornavik-bench-xstart
shipped=$windows/msi/stage/tornavik.exe  # optimised and stripped, as packed into the MSI
xinput=$release/bench/tornavik-bench-xinput
runs=${TORNAVIK_BENCH_RUNS:-9}
tool_runs=${TORNAVIK_BENCH_TOOL_RUNS:-3}
e2e_samples=${TORNAVIK_BENCH_E2E:-300}
calculator_command=1006  # the frame's menu command for "&Taschenrechner"
child_command=101        # the minimal program's command for one more MDI child
handle_limit=10000       # window handles a Windows process may hold

# shellcheck source=bench/lib.sh
. "$here/lib.sh"
declare -A figure=()
figures() {
    echo "win32_startup_ratio ${1:-nan} ratio"
    echo "win32_rss_extra_mib ${2:-nan} MiB"
    echo "exe_size_mib ${3:-nan} MiB"
    local name unit
    for name in win32_input_e2e_ratio:ratio win32_tools_100_ratio:ratio \
        win32_rss_per_tool_ratio:ratio win32_windows_per_tool:windows \
        win32_tools_at_handle_limit:tools; do
        unit=${name#*:} name=${name%%:*}
        echo "$name ${figure[$name]:-nan} $unit"
    done
}

if [ ! -f "$shipped" ] || [ ! -x "$xstart" ]; then
    note "$shipped or the start timer $xstart is not built"
    figures
    exit 1
fi
size=$(stat -c %s "$shipped")
exe_size=$(awk -v s="$size" 'BEGIN { printf "%.2f", s / 1048576 }')

wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver=$(dirname "$wine")/wineserver
work=$(mktemp -d "${TMPDIR:-/tmp}/tornavik-bench-win32.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
started=()
cleanup() {
    local p
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
    "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$work/prefix-b "$wineserver" -k 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The yardstick with the same compiler, linked statically as tornavik.exe is, stripped,
# and with tornavik.exe's manifest: the same system controls and DPI mode cost the same.
manifest=$windows/programs/win32/resources/tornavik.exe.manifest
[ -f "$manifest" ] || { note "$manifest is not written"; figures "" "" "$exe_size"; exit 1; }
printf '1 24 "%s"\n' "$manifest" >"$work/minimal.rc"
x86_64-w64-mingw32-windres -O coff -i "$work/minimal.rc" -o "$work/minimal_rc.o"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -municode -mwindows -static -s \
    -o "$work/minimal.exe" "$here/minimal_win32.cpp" "$work/minimal_rc.o" -lcomctl32
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -static -s \
    -o "$work/probe.exe" "$here/win32_probe.cpp"
cp "$shipped" "$work/tornavik.exe"

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
started+=($!)
read -r -t 20 display <&3 || { note "Xvfb did not start"; figures "" "" "$exe_size"; exit 1; }
export DISPLAY=:$display
# The second program's prefix is a copy of the first, made before either server runs.
mkdir -p "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
cp -a "$WINEPREFIX" "$work/prefix-b"
# One Wine server for every start, as on a running Windows; neither program pays for it.
"$wineserver" -p

# measure NAME: one start; appends "MICROSECONDS PEAK_KIB" to $work/NAME.
measure() {
    local out=$work/$1.out pid watcher shown
    : >"$out"
    "$xstart" --windows 2 --timeout 60 -- "$wine" "$work/$1.exe" >"$out" 2>>"$work/$1.err" &
    watcher=$!
    started+=("$watcher")
    await_shown "$1" "$out" "$watcher" "$work/$1.err" || return 1
    read -r _ shown pid < <(grep '^shown' "$out")
    sleep 1
    echo "$shown $(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")" >>"$work/$1"
    kill "$pid" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
}

measure tornavik && measure minimal || { figures "" "" "$exe_size"; exit 1; }  # warm-up
: >"$work/tornavik"
: >"$work/minimal"
for round in $(seq 1 "$runs"); do
    if [ $((round % 2)) = 1 ]; then order="tornavik minimal"; else order="minimal tornavik"; fi
    for name in $order; do
        measure "$name" || { figures "" "" "$exe_size"; exit 1; }
    done
done

paste "$work/tornavik" "$work/minimal" >"$work/rounds"
note "win32: until frame and splash are shown, median of $runs: tornavik.exe" \
    "$(awk '{ print $1 / 1000 }' "$work/tornavik" | median) ms, minimal" \
    "$(awk '{ print $1 / 1000 }' "$work/minimal" | median) ms; peak resident: tornavik.exe" \
    "$(awk '{ print $2 / 1024 }' "$work/tornavik" | median) MiB, minimal" \
    "$(awk '{ print $2 / 1024 }' "$work/minimal" | median) MiB; tornavik.exe $size bytes"
startup=$(awk '{ print $1 / $3 }' "$work/rounds" | median | xargs printf %.2f)
rss_extra=$(awk '{ print ($2 - $4) / 1024 }' "$work/rounds" | median | xargs printf %.2f)

# launch NAME DISPLAY PREFIX WINDOWS ARGS...: starts $work/NAME.exe until WINDOWS of its
# top-level windows are viewable; sets PROGRAM_PID and WATCHER_PID.
launch() {
    local name=$1 on=$2 prefix=$3 windows=$4 out=$work/$1.launch
    shift 4
    : >"$out"
    DISPLAY=$on WINEPREFIX=$prefix "$xstart" --windows "$windows" --timeout 60 -- \
        "$wine" "$work/$name.exe" "$@" >"$out" 2>>"$work/$name.err" &
    WATCHER_PID=$!
    started+=("$WATCHER_PID")
    await_shown "$name" "$out" "$WATCHER_PID" "$work/$name.err" || return 1
    read -r _ _ PROGRAM_PID < <(grep '^shown' "$out")
}
end_program() {
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$WATCHER_PID" 2>/dev/null || true
}
# probe DISPLAY PREFIX ARGS...: win32_probe.exe on that desktop.
probe() {
    local on=$1 prefix=$2
    shift 2
    DISPLAY=$on WINEPREFIX=$prefix "$wine" "$work/probe.exe" "$@" 2>>"$work/probe.err"
}
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

# A keypad digit into each program, on displays of its own, each with a Wine server of its
# own; the pointer rests in each frame, where Wine gives the frame the keyboard.
through_the_server() {
    [ -x "$xinput" ] || { note "$xinput is not built"; return 1; }
    local display_b
    exec 4< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
    started+=($!)
    read -r -t 20 display_b <&4 || { note "the second Xvfb did not start"; return 1; }
    display_b=:$display_b
    WINEPREFIX=$work/prefix-b "$wineserver" -p
    launch tornavik "$DISPLAY" "$WINEPREFIX" 2 || return 1
    local tpid=$PROGRAM_PID twatch=$WATCHER_PID
    launch minimal "$display_b" "$work/prefix-b" 1 --edit || return 1
    local mpid=$PROGRAM_PID mwatch=$WATCHER_PID
    probe "$DISPLAY" "$WINEPREFIX" open "$calculator_command" 1 >/dev/null || {
        note "no calculator opened"; return 1; }
    sleep 1
    # Inside both frames, unmaximised as Wine leaves them without a window manager.
    DISPLAY=$DISPLAY xdotool mousemove 200 300
    DISPLAY=$display_b xdotool mousemove 200 300
    local clear=BackSpace
    for _ in $(seq 15); do clear+=,BackSpace; done
    keys_into_both "$xinput" "$e2e_samples" "$work/e2e" "$work/xinput.err" \
        "$DISPLAY" "$tpid" Escape "$display_b" "$mpid" "$clear" || return 1
    end_both "$tpid" "$twatch" "$mpid" "$mwatch"
    note "win32: a keypad digit through the X server until the window is drawn into, median" \
        "of $e2e_samples: tornavik.exe's calculator $KEY_A_US us, the minimal program's EDIT" \
        "$KEY_B_US us"
    figure[win32_input_e2e_ratio]=$(calc %.2f "$KEY_A_US / $KEY_B_US")
}

# tools LABEL NAME COMMAND ARGS...: one round of 100 windows of $work/NAME.exe; appends
# "MS RSS_KIB WINDOWS_BEFORE WINDOWS_AFTER" to $work/LABEL.tools and leaves the newest
# window's kinds in $work/LABEL.kinds.
tools() {
    local label=$1 name=$2 command=$3 rss0 rss1 w0 w1
    shift 3
    launch "$name" "$DISPLAY" "$WINEPREFIX" 2 "$@" || return 1
    sleep 1
    rss0=$(rss_kib "$PROGRAM_PID")
    w0=$(probe "$DISPLAY" "$WINEPREFIX" windows | awk '$1 == "windows" { print $2 }')
    probe "$DISPLAY" "$WINEPREFIX" open "$command" 100 >"$work/$label.open" || {
        note "$name did not open 100 windows"; end_program; return 1; }
    sleep 1
    rss1=$(rss_kib "$PROGRAM_PID")
    w1=$(probe "$DISPLAY" "$WINEPREFIX" windows | awk '$1 == "windows" { print $2 }')
    probe "$DISPLAY" "$WINEPREFIX" kinds >"$work/$label.kinds"
    end_program
    echo "$(value shown_ms "$work/$label.open") $((rss1 - rss0)) $w0 $w1" >>"$work/$label.tools"
}

# 100 calculators against 100 MDI children with the calculator's controls, each of them
# with a waiting thread of its own as every tool has: under Wine a thread alone keeps
# about a MiB resident, whatever its stack, which a floor without threads would leave out.
# One round of that floor is measured too, and printed beside.
hundred_tools() {
    : >"$work/tornavik.tools"
    : >"$work/minimal.tools"
    : >"$work/bare.tools"
    tools tornavik tornavik "$calculator_command" || return 1
    local size kinds
    size=$(awk '$1 == "size" { print $2, $3 }' "$work/tornavik.kinds")
    kinds=$(awk '$1 == "kinds" { print $2, $3, $4, $5 }' "$work/tornavik.kinds")
    [ -n "$size" ] && [ -n "$kinds" ] || { note "the calculator's controls were not counted"; return 1; }
    note "win32: a calculator window: $size pixels; buttons, statics, edits, others: $kinds"
    local round
    for round in $(seq 1 "$tool_runs"); do
        # In turns, the first of each round swapped every round; the first round's Tornavik
        # is the one above, whose calculator was counted.
        # shellcheck disable=SC2086  # size and kinds are lists of numbers
        if [ $((round % 2)) = 1 ]; then
            [ "$round" = 1 ] || tools tornavik tornavik "$calculator_command" || return 1
            tools minimal minimal "$child_command" --child $size $kinds --threads || return 1
        else
            tools minimal minimal "$child_command" --child $size $kinds --threads || return 1
            tools tornavik tornavik "$calculator_command" || return 1
        fi
    done
    # shellcheck disable=SC2086
    tools bare minimal "$child_command" --child $size $kinds || return 1
    paste "$work/tornavik.tools" "$work/minimal.tools" >"$work/tool-rounds"
    note "win32: 100 windows until shown, median of $tool_runs: tornavik.exe" \
        "$(awk '{ print $1 }' "$work/tornavik.tools" | median) ms, minimal" \
        "$(awk '{ print $1 }' "$work/minimal.tools" | median) ms (without threads" \
        "$(awk '{ print $1 }' "$work/bare.tools") ms); resident memory per window: tornavik.exe" \
        "$(awk '{ print $2 / 100 }' "$work/tornavik.tools" | median) KiB, minimal" \
        "$(awk '{ print $2 / 100 }' "$work/minimal.tools" | median) KiB (without threads" \
        "$(awk '{ print $2 / 100 }' "$work/bare.tools") KiB); windows before and after:" \
        "tornavik.exe $(awk '{ print $3 "->" $4 }' "$work/tornavik.tools" | head -1)," \
        "minimal $(awk '{ print $3 "->" $4 }' "$work/minimal.tools" | head -1)"
    figure[win32_tools_100_ratio]=$(awk '{ print $1 / $5 }' "$work/tool-rounds" | median | xargs printf %.2f)
    figure[win32_rss_per_tool_ratio]=$(awk '{ print $2 / $6 }' "$work/tool-rounds" | median | xargs printf %.2f)
    local per base
    per=$(awk '{ print ($4 - $3) / 100 }' "$work/tornavik.tools" | median)
    base=$(awk '{ print $3 }' "$work/tornavik.tools" | median)
    figure[win32_windows_per_tool]=$(printf %.1f "$per")
    figure[win32_tools_at_handle_limit]=$(awk -v p="$per" -v b="$base" -v l="$handle_limit" \
        'BEGIN { printf "%d", (l - b) / p }')
}

failed=0
through_the_server || failed=1
hundred_tools || failed=1
figures "$startup" "$rss_extra" "$exe_size"
exit "$failed"
