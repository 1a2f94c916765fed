#!/usr/bin/env bash
# Measures every performance figure side by side in one run and prints one line per figure,
# NAME VALUE UNIT, on standard output; what each figure is made of goes to standard error.
#
#   bash bench/run.sh BUILD_DIR      (a Release build with TORNAVIK_BENCH=ON)
#
# The headless figures come from tornavik-bench-headless. The windowed ones compare the
# shipped Tornavik with the minimal Qt program, each under Xvfb with openbox, measured from
# outside only: start until the windows are drawn into (X events, XDamage), keys through
# the X server (XTEST) until the window is drawn into, the close-down until the process
# has ended, VmHWM, and the context switches of every thread of the process.
# TORNAVIK_BENCH_RUNS sets how many starts of each (default 9).
set -euo pipefail

build=$(cd "${1:?usage: bash bench/run.sh BUILD_DIR}" && pwd)
bench=$build/bench
tornavik=$build/programs/qt/tornavik
minimal=$bench/tornavik-bench-minimal
qtbench=$bench/tornavik-bench-qt
xstart=$bench/tornavik-bench-xstart
xinput=$bench/tornavik-bench-xinput
runs=${TORNAVIK_BENCH_RUNS:-9}
tool_runs=5      # rounds of 100 tools each, Tornavik and the minimal program at once
close_runs=5     # rounds of closing with 100 tools open, each program in turn
key_samples=2000
e2e_samples=400  # keypad digits through the X server, into each program
idle_seconds=10
idle_rounds=5

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=xcb
started=()  # every process this script started and has not yet seen end
forget() {
    local p kept=()
    for p in "${started[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
    started=("${kept[@]}")
}
cleanup() {
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"

declare -A figure
failed=0

# --- headless: input latency and close-down

if [ -x "$bench/tornavik-bench-headless" ]; then
    while read -r name value unit; do
        figure[$name]="$value $unit"
    done < <("$bench/tornavik-bench-headless" --figures)
else
    note "tornavik-bench-headless is not built"
    failed=1
fi

# --- windowed: start-up, memory, idle wake-ups

# start_display NAME: an Xvfb with openbox; sets DISPLAY_<NAME>.
start_display() {
    local file=$work/display-$1
    : >"$file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >"$work/xvfb-$1.log" 2>&1 &
    started+=($!)
    local i
    for i in $(seq 100); do [ -s "$file" ] && break; sleep 0.05; done
    [ -s "$file" ] || { note "Xvfb did not start"; return 1; }
    local display=":$(head -1 "$file")"
    DISPLAY=$display openbox --sm-disable >"$work/openbox-$1.log" 2>&1 &
    started+=($!)
    for i in $(seq 100); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    printf -v "DISPLAY_$1" '%s' "$display"
}

# spawn NAME DISPLAY WINDOWS PROGRAM [ARGS...]: starts it under the start timer; await NAME
# then waits until WINDOWS of its windows are shown and drawn into and sets SHOWN_US (until
# the last is viewable), PAINTED_US (until the last is drawn into), PROGRAM_PID, WATCHER_PID.
declare -A watcher_of
spawn() {
    : >"$work/$1.out"
    local name=$1 display=$2 windows=$3
    shift 3
    DISPLAY=$display "$xstart" --windows "$windows" --painted -- "$@" >"$work/$name.out" 2>>"$work/$name.err" &
    watcher_of[$name]=$!
    started+=($!)
}
await() {
    WATCHER_PID=${watcher_of[$1]}
    await_shown "$1" "$work/$1.out" "$WATCHER_PID" "$work/$1.err" || return 1
    read -r _ SHOWN_US PROGRAM_PID < <(grep '^shown' "$work/$1.out")
    PAINTED_US=$(awk '$1 == "painted" && NF == 2 { print $2 }' "$work/$1.out")
    started+=("$PROGRAM_PID")
}
launch() { spawn "$@" && await "$1"; }

# end_program: ends what await saw shown (by its process id) and waits for it.
end_program() {
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$WATCHER_PID" 2>/dev/null || true
    forget "$PROGRAM_PID"
    forget "$WATCHER_PID"
}

threads_of() { ls "/proc/$1/task" | wc -l; }
# The largest viewable window of process PID on DISPLAY: its main window, not the splash
# nor a window Qt keeps unmapped.
window_of() {
    local w best='' area=0 size
    for w in $(DISPLAY=$1 xdotool search --onlyvisible --pid "$2" 2>/dev/null); do
        size=$(DISPLAY=$1 xdotool getwindowgeometry "$w" 2>/dev/null |
            awk '/Geometry:/ { split($2, d, "x"); print d[1] * d[2] }')
        if [ -n "$size" ] && [ "$size" -gt "$area" ]; then best=$w area=$size; fi
    done
    echo "$best"
}
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
# Voluntary and involuntary context switches of every thread of a process, summed.
switches_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s + 0 }'; }
# Only the voluntary ones: a thread going to sleep, i.e. the wake-ups proper; the others
# are a running thread being preempted.
voluntary_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
# CPU time of every thread, in nanoseconds.
cpu_ns_of() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# The same for Tornavik's own program threads alone: those that carry the process's name
# apart from the main thread (Qt names the threads it starts).
program_switches_of() {
    local t s=0
    for t in /proc/"$1"/task/*; do
        [ "$(basename "$t")" = "$1" ] && continue
        [ "$(cat "$t/comm" 2>/dev/null)" = "$(cat "/proc/$1/comm")" ] || continue
        s=$((s + $(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null || echo 0)))
    done
    echo "$s"
}

# The state the memory and idle figures are taken in: the frame, both trainers and the
# calculator open, chosen from the menu as a learner would (which also takes the splash
# away), and the encoding window's answer entry with the focus, as it has on opening.
open_tools() {  # open_tools DISPLAY PID
    local frame
    frame=$(window_of "$1" "$2")
    [ -n "$frame" ] || { note "no frame window"; return 1; }
    local before
    before=$(threads_of "$2")
    DISPLAY=$1 xdotool windowactivate --sync "$frame" || return 1
    sleep 0.3
    local keys
    for keys in "alt+t" "alt+z d" "alt+z c"; do
        for k in $keys; do
            DISPLAY=$1 xdotool key "$k"
            sleep 0.3
        done
        sleep 0.7
    done
    # One thread per tool, the splash's gone.
    local after
    after=$(threads_of "$2")
    if [ "$after" -ne $((before + 2)) ]; then
        note "the tools did not open (threads $before -> $after)"
        return 1
    fi
}

windowed() {
    local i
    # Called as a condition, so errors do not end the script by themselves: each step says.
    start_display A || return 1
    start_display B || return 1

    # Start-up: both programs started at the same moment, each on a display of its own
    # (swapped every run), so that both meet the same load; each timed until its windows
    # are drawn into; the figure is the median of the runs' ratios. One run first to warm
    # the caches.
    : >"$work/startup"
    local first second us_t us_m
    for i in $(seq 0 "$runs"); do
        first=$DISPLAY_A second=$DISPLAY_B
        [ $((i % 2)) -eq 1 ] && first=$DISPLAY_B second=$DISPLAY_A
        spawn tornavik "$first" 2 "$tornavik"  # the frame and the splash
        spawn minimal "$second" 1 "$minimal"
        await tornavik || return 1
        us_t=$PAINTED_US
        local shown_t=$SHOWN_US
        end_program
        await minimal || return 1
        us_m=$PAINTED_US
        local shown_m=$SHOWN_US
        end_program
        [ "$i" -gt 0 ] && echo "$us_t $us_m $shown_t $shown_m" >>"$work/startup"
        sleep 0.3
    done
    note "start-up until drawn into, median of $runs: Tornavik (the frame and the splash)" \
        "$(awk '{ print $1 / 1000 }' "$work/startup" | median) ms, minimal" \
        "$(awk '{ print $2 / 1000 }' "$work/startup" | median) ms; until viewable: Tornavik" \
        "$(awk '{ print $3 / 1000 }' "$work/startup" | median) ms, minimal" \
        "$(awk '{ print $4 / 1000 }' "$work/startup" | median) ms, ratio" \
        "$(awk '{ print $3 / $4 }' "$work/startup" | median | xargs printf %.3f)"
    figure[startup_ratio]="$(awk '{ print $1 / $2 }' "$work/startup" | median | xargs printf %.3f) ratio"

    # Memory and idle: both programs at once, each on a display of its own, so that each
    # has the input focus and both are measured over the same seconds.
    launch tornavik "$DISPLAY_A" 2 "$tornavik" || return 1
    local tpid=$PROGRAM_PID twatch=$WATCHER_PID
    launch minimal "$DISPLAY_B" 1 "$minimal" || return 1
    local mpid=$PROGRAM_PID mwatch=$WATCHER_PID
    local mframe
    mframe=$(window_of "$DISPLAY_B" "$mpid")
    [ -n "$mframe" ] || { note "no window of the minimal program"; return 1; }
    DISPLAY=$DISPLAY_B xdotool windowactivate --sync "$mframe"
    open_tools "$DISPLAY_A" "$tpid" || return 1
    sleep 2  # let both settle after the last window opened

    local peak_t peak_m
    peak_t=$(peak_kib "$tpid")
    peak_m=$(peak_kib "$mpid")
    note "peak resident memory: Tornavik $(calc %.1f "$peak_t / 1024") MiB," \
        "minimal $(calc %.1f "$peak_m / 1024") MiB"
    figure[rss_extra_mib]="$(calc %.1f "($peak_t - $peak_m) / 1024") MiB"

    : >"$work/idle"
    local round t0 m0 p0 tv0 mv0 tc0 mc0 t1 m1 p1 tv1 mv1 tc1 mc1
    for round in $(seq "$idle_rounds"); do
        t0=$(switches_of "$tpid") m0=$(switches_of "$mpid") p0=$(program_switches_of "$tpid")
        tv0=$(voluntary_of "$tpid") mv0=$(voluntary_of "$mpid")
        tc0=$(cpu_ns_of "$tpid") mc0=$(cpu_ns_of "$mpid")
        sleep "$idle_seconds"
        t1=$(switches_of "$tpid") m1=$(switches_of "$mpid") p1=$(program_switches_of "$tpid")
        tv1=$(voluntary_of "$tpid") mv1=$(voluntary_of "$mpid")
        tc1=$(cpu_ns_of "$tpid") mc1=$(cpu_ns_of "$mpid")
        note "context switches in ${idle_seconds} s: Tornavik $((t1 - t0)) (voluntary" \
            "$((tv1 - tv0)), its program threads $((p1 - p0)), CPU" \
            "$(calc %.1f "($tc1 - $tc0) / 1e6") ms), minimal $((m1 - m0)) (voluntary" \
            "$((mv1 - mv0)), CPU $(calc %.1f "($mc1 - $mc0) / 1e6") ms)"
        echo $(((t1 - t0) - (m1 - m0))) >>"$work/idle"
    done
    local pid watch name
    for name in tornavik minimal; do
        pid=$tpid watch=$twatch
        [ "$name" = minimal ] && pid=$mpid watch=$mwatch
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$watch" 2>/dev/null || true
            note "$name ended while it was measured:"
            tail -5 "$work/$name.err" >&2
            return 1
        fi
    done
    figure[idle_wakeups]="$(median <"$work/idle") switches"

    PROGRAM_PID=$tpid WATCHER_PID=$twatch
    end_program
    PROGRAM_PID=$mpid WATCHER_PID=$mwatch
    end_program

    through_the_server || return 1
    real_widgets
}


# The shipped programs acted on through the X server: keypad digits into the calculator
# and into the minimal program's line edit, in turns, each until its window is drawn into;
# then 100 calculators closed from the menu against the minimal program's 100 children.
through_the_server() {
    [ -x "$xinput" ] || { note "tornavik-bench-xinput is not built"; return 1; }
    launch tornavik "$DISPLAY_A" 2 "$tornavik" || return 1
    local tpid=$PROGRAM_PID twatch=$WATCHER_PID
    launch minimal "$DISPLAY_B" 1 "$minimal" || return 1
    local mpid=$PROGRAM_PID mwatch=$WATCHER_PID
    local tframe mframe
    tframe=$(window_of "$DISPLAY_A" "$tpid")
    mframe=$(window_of "$DISPLAY_B" "$mpid")
    [ -n "$tframe" ] && [ -n "$mframe" ] || { note "the programs' windows were not found"; return 1; }
    DISPLAY=$DISPLAY_A xdotool windowactivate --sync "$tframe" || return 1
    DISPLAY=$DISPLAY_B xdotool windowactivate --sync "$mframe" || return 1
    sleep 0.3
    DISPLAY=$DISPLAY_A xdotool key alt+t  # the calculator, which also takes the splash away
    sleep 1
    keys_into_both "$xinput" "$e2e_samples" "$work/e2e" "$work/xinput.err" \
        "$DISPLAY_A" "$tpid" Escape "$DISPLAY_B" "$mpid" "ctrl+a,BackSpace" || return 1
    end_both "$tpid" "$twatch" "$mpid" "$mwatch"
    note "a keypad digit through the X server until the window is drawn into, median of" \
        "$e2e_samples: Tornavik's calculator $KEY_A_US us, the minimal program's line edit" \
        "$KEY_B_US us"
    figure[input_e2e_ratio]="$(calc %.2f "$KEY_A_US / $KEY_B_US") ratio"

    calculator_kinds || return 1
    local size=$SIZE kinds=$KINDS
    : >"$work/closedown"
    local i display t m
    for i in $(seq "$close_runs"); do
        display=$DISPLAY_A
        [ $((i % 2)) -eq 1 ] && display=$DISPLAY_B
        DISPLAY=$display "$xinput" closedown --open alt+t --count 100 --menu alt+d --close s \
            -- "$tornavik" >"$work/close-t" 2>>"$work/xinput.err" || {
            note "Tornavik's close-down was not measured:"; tail -5 "$work/xinput.err" >&2; return 1; }
        if [ "$(value threads "$work/close-t")" -lt 101 ]; then
            note "Tornavik did not open 100 calculators (threads: $(value threads "$work/close-t"))"
            return 1
        fi
        # shellcheck disable=SC2086  # size and kinds are lists of numbers
        DISPLAY=$display "$xinput" closedown --menu alt+d --close s \
            -- "$minimal" -style Windows --children 100 $size $kinds --stay \
            >"$work/close-m" 2>>"$work/xinput.err" || {
            note "the minimal program's close-down was not measured:"; tail -5 "$work/xinput.err" >&2; return 1; }
        t=$(value closedown_ms "$work/close-t") m=$(value closedown_ms "$work/close-m")
        echo "$t $m" >>"$work/closedown"
    done
    note "from \"Schließen\" until the process has ended, 100 tools open, median of" \
        "$close_runs: Tornavik $(awk '{ print $1 }' "$work/closedown" | median) ms, minimal" \
        "$(awk '{ print $2 }' "$work/closedown" | median) ms; each round, Tornavik/minimal:" \
        "$(awk '{ printf "%s/%s ", $1, $2 }' "$work/closedown")"
    figure[closedown_ratio_100]="$(awk '{ print $1 / $2 }' "$work/closedown" | median | xargs printf %.2f) ratio"
}

# calculator_kinds: a calculator window's size and its widgets by kind (buttons, labels,
# entries, groups, checks, others), as the minimal program takes them; sets SIZE and KINDS.
calculator_kinds() {
    DISPLAY=$DISPLAY_A "$qtbench" --kinds >"$work/kinds" 2>>"$work/qt.err" || {
        note "the calculator's widgets were not counted"; return 1; }
    SIZE=$(awk '$1 == "size" { print $2, $3 }' "$work/kinds")
    KINDS=$(awk '$1 == "kinds" { print $2, $3, $4, $5, $6, $7 }' "$work/kinds")
}

# On real widgets under Xvfb with openbox: a keypad digit into the calculator until its
# display shows it, over a bare Qt round trip (one process, samples interleaved); then 100
# calculators opened from the menu, against the minimal program opening 100 MDI children
# with the same widgets, both at once on displays of their own (swapped every round).
real_widgets() {
    [ -x "$qtbench" ] || { note "tornavik-bench-qt is not built"; return 1; }
    DISPLAY=$DISPLAY_A "$qtbench" --input "$key_samples" >"$work/input" 2>>"$work/qt.err" || {
        note "the keypad digits were not measured:"; tail -5 "$work/qt.err" >&2; return 1; }
    local key_us trip_us
    key_us=$(value key_us "$work/input") trip_us=$(value roundtrip_us "$work/input")
    note "a keypad digit until the display shows it and the update is applied, median of" \
        "$key_samples: $key_us us;" \
        "a bare Qt round trip to a waiting thread and back: $trip_us us"
    figure[qt_input_ratio]="$(calc %.2f "$key_us / $trip_us") ratio"

    calculator_kinds || return 1
    local size=$SIZE kinds=$KINDS
    note "a calculator window: $size pixels; buttons, labels, entries, groups, checks," \
        "others: $kinds"
    : >"$work/tools"
    local i first second tp mp
    for i in $(seq "$tool_runs"); do
        first=$DISPLAY_A second=$DISPLAY_B
        [ $((i % 2)) -eq 1 ] && first=$DISPLAY_B second=$DISPLAY_A
        # shellcheck disable=SC2086  # size and kinds are lists of numbers
        DISPLAY=$first "$qtbench" --tools 100 >"$work/tools-t" 2>>"$work/qt.err" &
        tp=$!
        # shellcheck disable=SC2086
        DISPLAY=$second "$minimal" -style Windows --children 100 $size $kinds >"$work/tools-m" 2>>"$work/qt.err" &
        mp=$!
        started+=("$tp" "$mp")
        wait "$tp" || { note "Tornavik's 100 tools were not shown"; return 1; }
        wait "$mp" || { note "the minimal program's 100 children were not shown"; return 1; }
        forget "$tp"
        forget "$mp"
        echo "$(value shown_ms "$work/tools-t") $(value shown_ms "$work/tools-m")" \
            "$(value rss_kib "$work/tools-t") $(value rss_kib "$work/tools-m")" >>"$work/tools"
    done
    note "100 tools until shown, median of $tool_runs: Tornavik" \
        "$(awk '{ print $1 }' "$work/tools" | median) ms, minimal" \
        "$(awk '{ print $2 }' "$work/tools" | median) ms; resident memory per tool: Tornavik" \
        "$(awk '{ print $3 / 100 }' "$work/tools" | median) KiB, minimal" \
        "$(awk '{ print $4 / 100 }' "$work/tools" | median) KiB"
    figure[tools_100_ratio]="$(awk '{ print $1 / $2 }' "$work/tools" | median | xargs printf %.2f) ratio"
    figure[rss_per_tool_ratio]="$(awk '{ print $3 / $4 }' "$work/tools" | median | xargs printf %.2f) ratio"
}

if [ ! -x "$tornavik" ]; then
    note "the windowed program $tornavik is not built"
    failed=1
elif [ ! -x "$minimal" ] || [ ! -x "$xstart" ]; then
    note "the minimal Qt program or the start timer is not built"
    failed=1
elif ! windowed; then
    failed=1
fi

for name in startup_ratio rss_extra_mib input_e2e_ratio qt_input_ratio event_latency_ratio \
    event_scale_100 idle_wakeups closedown_ratio_100 tools_100_ratio rss_per_tool_ratio \
    headless_event_latency_us headless_closedown_ms_100; do
    if [ -n "${figure[$name]:-}" ]; then
        echo "$name ${figure[$name]}"
    else
        echo "$name nan"
        failed=1
    fi
done
# tornavik.exe under Wine against a minimal Win32 program (bench/win32.sh).
bash "$(dirname "$0")/win32.sh" "$build" "$(dirname "$build")/windows-release" || failed=1
exit "$failed"
