#!/usr/bin/env bash
# tornavik.exe against the least Win32 program that shows the same at start (a maximised
# MDI frame with a menu and a splash over it: minimal_win32.cpp), both under Wine on one
# Xvfb, in interleaved rounds, measured from outside only: from just before the process is
# created until its frame and splash are viewable (tornavik-bench-xstart, by the windows'
# _NET_WM_PID), the peak resident memory a second later, and the size of the exe as the
# installer ships it. Prints NAME VALUE UNIT per figure; what they are made of goes to
# standard error.
#
#   bash bench/win32.sh RELEASE_BUILD_DIR WINDOWS_RELEASE_BUILD_DIR
#
# TORNAVIK_BENCH_RUNS sets the number of rounds (default 9).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
release=$(cd "${1:?usage: bash bench/win32.sh RELEASE_BUILD_DIR WINDOWS_RELEASE_BUILD_DIR}" && pwd)
windows=$(cd "${2:?usage: bash bench/win32.sh RELEASE_BUILD_DIR WINDOWS_RELEASE_BUILD_DIR}" && pwd)
xstart=$release/bench/tornavik-bench-xstart
shipped=$windows/msi/stage/tornavik.exe  # optimised and stripped, as packed into the MSI
runs=${TORNAVIK_BENCH_RUNS:-9}

note() { echo "bench: $*" >&2; }
median() { sort -g | awk '{ a[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
figures() {
    echo "win32_startup_ratio ${1:-nan} ratio"
    echo "win32_rss_extra_mib ${2:-nan} MiB"
    echo "exe_size_mib ${3:-nan} MiB"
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
cp "$shipped" "$work/tornavik.exe"

exec 3< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null)
started+=($!)
read -r -t 20 display <&3 || { note "Xvfb did not start"; figures "" "" "$exe_size"; exit 1; }
export DISPLAY=:$display
# One Wine server for every start, as on a running Windows; neither program pays for it.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1

# measure NAME: one start; appends "MICROSECONDS PEAK_KIB" to $work/NAME.
measure() {
    local out=$work/$1.out pid watcher shown
    : >"$out"
    "$xstart" --windows 2 --timeout 60 -- "$wine" "$work/$1.exe" >"$out" 2>>"$work/$1.err" &
    watcher=$!
    started+=("$watcher")
    while ! grep -q '^shown' "$out"; do
        kill -0 "$watcher" 2>/dev/null || { note "$1 was not shown"; tail -3 "$work/$1.err" >&2; return 1; }
        sleep 0.02
    done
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
figures "$(awk '{ print $1 / $3 }' "$work/rounds" | median | xargs printf %.2f)" \
    "$(awk '{ print ($2 - $4) / 1024 }' "$work/rounds" | median | xargs printf %.2f)" \
    "$exe_size"
