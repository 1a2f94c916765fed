#!/usr/bin/env bash
# Runs a Windows GUI program under Wine on a virtual display of its own: Xvfb, and Wine's
# own desktop inside it (so Wine draws the windows' frames as Windows does). Each DPI has
# a Wine prefix of its own (build/windows/wineprefix-gui-DPI), whose LogPixels says it.
# Nothing is downloaded: no Mono, no Gecko.
#
#   testing/wine-gui.sh [--dpi N] PROGRAM.exe ARG...
#
# The exit code is the program's.
#
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dpi=96
while [ $# -gt 0 ]; do
    case "$1" in
        --dpi) dpi=$2; shift 2 ;;
        *) break ;;
    esac
done
export WINEPREFIX=${WINEPREFIX_GUI:-$here/build/windows/wineprefix-gui-$dpi}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
wineserver="$(dirname "$wine")/wineserver"

mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
# One program at a time in a prefix: they would share its desktop.
flock 9

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=:$display
cleanup() {
    "$wineserver" -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

if [ ! -f "$WINEPREFIX/tornavik-gui-ready" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    reg() { "$wine" reg add "$@" /f >/dev/null 2>&1; }
    reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
    # Every program in Wine's own desktop, which draws Windows' frames.
    reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
    reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024
    "$wineserver" -w
    touch "$WINEPREFIX/tornavik-gui-ready"
fi
set +e
"$wine" "$@"
rc=$?
set -e
exit $rc
