#!/usr/bin/env bash
# Plays the tour on a tornavik binary, offscreen, through the tour plugin, and passes when
# every line of the script held and the program ended by itself with exit code 0.
#
#   packaging/run-tour.sh PROGRAM PLUGIN-DIR [SCRIPT [SCREENSHOT-DIR]]
#       PLUGIN-DIR holds generic/libtornavik_tour.so (build/…/packaging/plugins)
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program=$1
plugins=$2
script=${3:-$here/scenarios/tour.scn}
shots=${4:-}

if [[ ! -f $plugins/generic/libtornavik_tour.so ]]; then
    echo "run-tour: no tour plugin in $plugins/generic (build the release preset)" >&2
    exit 1
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The program's own clock runs: the tour takes seconds; a hang ends at the limit.
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" \
QT_QPA_GENERIC_PLUGINS="tornavik-tour:$script" TORNAVIK_TOUR_SHOTS="$shots" \
    timeout -k 5 90 "$program" >"$log" 2>&1 </dev/null
rc=$?
grep -E '^(tour|FAIL)' "$log" || true
if ! grep -qE "^tour: [0-9]+ lines of .* held" "$log"; then
    echo "run-tour: the tour did not reach its end (exit code $rc); the program said:" >&2
    grep -vE '^(tour|FAIL)' "$log" >&2 || true
    exit 1
fi
if [[ $rc -ne 0 ]]; then
    echo "run-tour: the program ended with exit code $rc, not 0" >&2
    exit 1
fi
echo "run-tour: $program ran the tour and ended with exit code 0"
