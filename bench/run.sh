#!/usr/bin/env bash
# Measures every performance figure side by side in one run and prints one line per figure,
# NAME VALUE UNIT, on standard output; what each figure is made of goes to standard error.
#
#   bash bench/run.sh BUILD_DIR      (a Release build with TORNAVIK_BENCH=ON)
#
# The headless figures come from tornavik-bench-headless. The windowed ones compare
# Tornavik with the minimal Qt program, each under Xvfb with openbox, measured from outside
# only: start until the windows are viewable (X events), VmHWM, and the context switches of
# every thread of the process. TORNAVIK_BENCH_RUNS sets how many starts of each (default 7).
set -euo pipefail

build=$(cd "${1:?usage: bash bench/run.sh BUILD_DIR}" && pwd)
bench=$build/bench
tornavik=$build/platform/qt/tornavik
minimal=$bench/tornavik-bench-minimal
xstart=$bench/tornavik-bench-xstart
runs=${TORNAVIK_BENCH_RUNS:-7}
idle_seconds=10
idle_rounds=5

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
export QT_QPA_PLATFORM=xcb
started=()
cleanup() {
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

note() { echo "bench: $*" >&2; }
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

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

# launch NAME DISPLAY WINDOWS PROGRAM: starts it and waits until WINDOWS of its windows are
# shown; sets SHOWN_US, PROGRAM_PID and WATCHER_PID.
launch() {
    local out=$work/$1.out
    : >"$out"
    DISPLAY=$2 "$xstart" --windows "$3" -- "$4" >"$out" 2>>"$work/$1.err" &
    WATCHER_PID=$!
    started+=("$WATCHER_PID")
    while ! grep -q '^shown' "$out"; do
        if ! kill -0 "$WATCHER_PID" 2>/dev/null; then
            note "$1 was not shown:"
            tail -5 "$work/$1.err" >&2
            return 1
        fi
        sleep 0.02
    done
    read -r _ SHOWN_US PROGRAM_PID <"$out"
}

# end_program: ends what launch started (by its process id) and waits for it.
end_program() {
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$WATCHER_PID" 2>/dev/null || true
}

threads_of() { ls "/proc/$1/task" | wc -l; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
# Voluntary and involuntary context switches of every thread of a process, summed.
switches_of() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s + 0 }'; }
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
    frame=$(DISPLAY=$1 xdotool search --pid "$2" --name '^Codieren$' | head -1)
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
    local i us_t us_m
    # Called as a condition, so errors do not end the script by themselves: each step says.
    start_display A || return 1
    start_display B || return 1

    # Start-up: alternating, on the same display, after one start of each to warm up.
    : >"$work/startup-tornavik"
    : >"$work/startup-minimal"
    for i in $(seq 0 "$runs"); do
        local order="minimal tornavik"
        [ $((i % 2)) -eq 1 ] && order="tornavik minimal"
        local which
        for which in $order; do
            if [ "$which" = tornavik ]; then
                launch tornavik "$DISPLAY_A" 2 "$tornavik" || return 1  # the frame and the splash
            else
                launch minimal "$DISPLAY_A" 1 "$minimal" || return 1
            fi
            end_program
            [ "$i" -gt 0 ] && echo "$SHOWN_US" >>"$work/startup-$which"
            sleep 0.2
        done
    done
    us_t=$(median <"$work/startup-tornavik")
    us_m=$(median <"$work/startup-minimal")
    note "start-up until shown, median of $runs: Tornavik $(calc %.1f "$us_t / 1000") ms," \
        "minimal $(calc %.1f "$us_m / 1000") ms"
    figure[startup_ratio]="$(calc %.3f "$us_t / $us_m") ratio"

    # Memory and idle: both programs at once, each on a display of its own, so that each
    # has the input focus and both are measured over the same seconds.
    launch tornavik "$DISPLAY_A" 2 "$tornavik" || return 1
    local tpid=$PROGRAM_PID twatch=$WATCHER_PID
    launch minimal "$DISPLAY_B" 1 "$minimal" || return 1
    local mpid=$PROGRAM_PID mwatch=$WATCHER_PID
    local mframe
    mframe=$(DISPLAY=$DISPLAY_B xdotool search --pid "$mpid" --name '^Minimal$' | head -1)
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
    local round t0 m0 p0 t1 m1 p1
    for round in $(seq "$idle_rounds"); do
        t0=$(switches_of "$tpid")
        m0=$(switches_of "$mpid")
        p0=$(program_switches_of "$tpid")
        sleep "$idle_seconds"
        t1=$(switches_of "$tpid")
        m1=$(switches_of "$mpid")
        p1=$(program_switches_of "$tpid")
        note "context switches in ${idle_seconds} s: Tornavik $((t1 - t0)) (its program threads" \
            "$((p1 - p0))), minimal $((m1 - m0))"
        echo $(((t1 - t0) - (m1 - m0))) >>"$work/idle"
    done
    figure[idle_wakeups]="$(median <"$work/idle") switches"

    PROGRAM_PID=$tpid WATCHER_PID=$twatch
    end_program
    PROGRAM_PID=$mpid WATCHER_PID=$mwatch
    end_program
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

for name in startup_ratio rss_extra_mib event_latency_us event_scale_100 idle_wakeups closedown_ms_100; do
    if [ -n "${figure[$name]:-}" ]; then
        echo "$name ${figure[$name]}"
    else
        echo "$name nan"
        failed=1
    fi
done
exit "$failed"
