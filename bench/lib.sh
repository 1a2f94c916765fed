# shellcheck shell=bash
# What bench/run.sh and bench/win32.sh share; sourced by both. How each says what a figure
# is made of, medians, a program's NAME VALUE output, waiting for a program the start timer
# started to be shown, and keypad digits through the X server into two programs.

note() { echo "bench: $*" >&2; }
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
# value NAME FILE: the number after NAME in a NAME VALUE output.
value() { awk -v n="$1" '$1 == n { print $2 }' "$2"; }

# await_shown NAME OUT WATCHER ERR: waits until the start timer WATCHER, writing into OUT,
# says the program is shown; fails, saying so with the end of ERR, when the timer ends first.
await_shown() {
    while ! grep -q '^shown' "$2"; do
        if ! kill -0 "$3" 2>/dev/null; then
            note "$1 was not shown:"
            tail -5 "$4" >&2
            return 1
        fi
        sleep 0.02
    done
}

# keys_into_both XINPUT SAMPLES OUT ERR DISPLAY_A PID_A CLEAR_A DISPLAY_B PID_B CLEAR_B:
# SAMPLES keypad digits into each of two programs in turns, each until its window is drawn
# into (tornavik-bench-xinput keys); sets KEY_A_US and KEY_B_US to the medians, or fails
# saying so.
# shellcheck disable=SC2034  # KEY_A_US and KEY_B_US are the caller's
keys_into_both() {
    local xinput=$1 samples=$2 out=$3 err=$4
    shift 4
    "$xinput" keys "$samples" "$@" >"$out" 2>>"$err" || {
        note "the keys through the X server were not measured:"
        tail -5 "$err" >&2
        return 1
    }
    KEY_A_US=$(value key_us_a "$out") KEY_B_US=$(value key_us_b "$out")
}

# end_both PID WATCHER PID WATCHER: ends two programs with the sourcing script's
# end_program, which ends PROGRAM_PID and waits for WATCHER_PID.
# shellcheck disable=SC2034  # end_program reads them
end_both() {
    PROGRAM_PID=$1 WATCHER_PID=$2
    end_program
    PROGRAM_PID=$3 WATCHER_PID=$4
    end_program
}
