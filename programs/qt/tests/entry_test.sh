#!/usr/bin/env bash
# The program's entry as a person meets it on a console: an output it cannot write, no
# graphical desktop, a desktop that goes away while it runs, a desktop scale it cannot draw
# at. Each says one German line and ends with the code the manual pages list; a refused
# scale still runs, at 1.
#
#   entry_test.sh PROGRAM PLUGIN-DIR MANPAGE...
set -uo pipefail

program=$1
plugins=$2
shift 2
failures=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect CODE PATTERN -- COMMAND...: the command ends with CODE, and its standard error is
# one line matching PATTERN.
expect() {
    local code=$1 pattern=$2
    shift 3
    "$@" >"$out" 2>"$err" </dev/null
    local rc=$?
    [[ $rc -eq $code ]] || fail "$* ended with $rc, not $code: $(cat "$err")"
    [[ $(wc -l <"$err") -eq 1 ]] || fail "$* said $(wc -l <"$err") lines, not one: $(cat "$err")"
    grep -qE "$pattern" "$err" || fail "$* said \"$(cat "$err")\", not /$pattern/"
}

# Writing the answer fails: said, and not success.
expect 1 'Ausgabe ließ sich nicht schreiben: kein Platz mehr' -- \
    bash -c "\"$program\" --help >/dev/full"
expect 1 'Ausgabe ließ sich nicht schreiben: die Ausgabe ist geschlossen' -- \
    bash -c "\"$program\" --version >&-"

# No desktop to be reached, whatever was tried.
nodesk='braucht eine grafische Oberfläche'
expect 3 "$nodesk.*„xcb“ ohne DISPLAY" -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
expect 3 "$nodesk.*DISPLAY=„“" -- env -u QT_QPA_PLATFORM DISPLAY= "$program"
expect 3 "$nodesk.*DISPLAY=„kein:display“" -- env -u QT_QPA_PLATFORM DISPLAY=kein:display "$program"
# A display socket that cannot exist: nothing listens there.
expect 3 "$nodesk.*DISPLAY=„/nirgends/x:0“" -- env -u QT_QPA_PLATFORM DISPLAY=/nirgends/x:0 "$program"
expect 3 "$nodesk.*„bogus“" -- env QT_QPA_PLATFORM=bogus "$program"
expect 3 "$nodesk.*„bogus“" -- env -u QT_QPA_PLATFORM "$program" -platform bogus

# The X server goes away under the running program: one German line, and the code of its
# own, not Qt's 1 (which says the help could not be written).
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 8 -screen 0 1024x768x24 -nolisten tcp 8>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
env -u QT_QPA_PLATFORM DISPLAY=":$display" "$program" >"$out" 2>"$err" </dev/null &
running=$!
shown=
for _ in $(seq 600); do  # up to a minute for the frame to be on the screen
    if DISPLAY=":$display" xdotool search --name "Codieren" >/dev/null 2>&1; then shown=1; break; fi
    sleep 0.1
done
[[ -n $shown ]] || fail "the program showed no frame on :$display within a minute"
kill "$xvfb"
wait "$xvfb" 2>/dev/null
ended=
for _ in $(seq 600); do  # up to a minute to notice and end
    if ! kill -0 "$running" 2>/dev/null; then ended=1; break; fi
    sleep 0.1
done
if [[ -z $ended ]]; then
    kill -9 "$running"
    fail "the program did not end within a minute of losing its X server"
fi
wait "$running"
rc=$?
[[ $rc -eq 4 ]] || fail "losing the X server ended the program with $rc, not 4: $(cat "$err")"
grep -q "^tornavik: Die grafische Oberfläche ist nicht mehr zu erreichen (Qt-Plattform „xcb“ mit DISPLAY=„:$display“); das Programm endet.$" "$err" ||
    fail "losing the X server said \"$(cat "$err")\""
grep -q "X11 connection broke" "$err" && fail "losing the X server said Qt's own line too"

# A scale outside 0.5..4 is refused, and the program runs its tour at 1 and ends with 0.
tour=$(mktemp)
trap 'rm -f "$out" "$err" "$tour"' EXIT
printf 'expect windows 2\nmenu "&Codieren"\nexpect title "Codieren"\nmenu "&Schließen"\nexpect exit 0\n' >"$tour"
for scale in -1 0 nan 100 abc; do
    QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" \
    QT_QPA_GENERIC_PLUGINS="tornavik-tour:$tour" \
        timeout -k 5 60 "$program" >"$out" 2>"$err" </dev/null
    rc=$?
    [[ $rc -eq 0 ]] || fail "QT_SCALE_FACTOR=$scale: ended with $rc: $(cat "$err" "$out")"
    grep -q "QT_SCALE_FACTOR=„$scale“ liegt nicht zwischen 0,5 und 4; das Programm zeichnet mit 1." "$err" ||
        fail "QT_SCALE_FACTOR=$scale: not refused: $(cat "$err")"
    grep -qE '^tour: [0-9]+ lines of .* held' "$out" "$err" ||
        fail "QT_SCALE_FACTOR=$scale: the tour did not reach its end"
done

# The manual pages list every exit code the program ends with, name the menu item as the
# program writes it, and call the calculator's F1 the button it is (the key F1 opens
# nothing there).
for page in "$@"; do
    for code in 0 1 2 3 4; do
        grep -qE "^\.B $code\$" "$page" || fail "$page lists no exit code $code"
    done
    grep -q 'Schließen' "$page" || fail "$page does not write \"Schließen\" as the menu does"
    grep -qE 'Taste F1|^F1 shows' "$page" && fail "$page promises a key F1 for the calculator"
    grep -qE '(Schaltfläche|button) \\\((Bq|lq)F1' "$page" || fail "$page names no button F1"
done

if [[ $failures -ne 0 ]]; then
    echo "entry_test: $failures failures" >&2
    exit 1
fi
echo "entry_test: every check held"
