#!/usr/bin/env bash
# Runs a Windows console program under Wine, headless: ctest's launcher for the windows
# preset. The Wine prefix is the build's own (build/windows/wineprefix unless WINEPREFIX
# says otherwise); the first call makes it, once, even when ctest starts many at a time.
#
#   testing/wine-run.sh PROGRAM.exe ARG...   run it; its exit code is the program's
#   testing/wine-run.sh --prefix             only make the prefix
#   testing/wine-run.sh --stop               wait for this prefix's Wine server to go
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=-all
# No Mono, no Gecko: console programs need neither, and nothing may be downloaded.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)

if [ "${1:-}" = "--stop" ]; then
    exec "$(dirname "$wine")/wineserver" -w
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
    ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = "--prefix" ] && exit 0
exec "$wine" "$@"
