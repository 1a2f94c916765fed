#!/usr/bin/env bash
# The long run outside ./dev test: the monkey over many seeds on every windowing system,
# with the resident memory (Qt, headless) and the windows and fonts the process holds
# (Win32, where the system's own GDI and USER counts are not there under Wine) sampled
# every 10 000 inputs. Runs JOBS monkeys at a time; each writes build/soak/NAME.log, and
# the summary lists every run's last line. The exit code is 1 when any run failed.
#
#   testing/soak.sh [HEADLESS QT WIN32]   inputs on each (default 1000000 100000 50000),
#                                         shared out over the seeds below
set -uo pipefail
cd "$(dirname "$0")/.."
headless=${1:-1000000}
qt=${2:-100000}
win32=${3:-50000}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=${SOAK_OUT:-build/soak}
mkdir -p "$out"
rm -f "$out"/*.log

headless_seeds=(1 7001 7002 7003 7004 7005 7006 7007 7008 7009)
qt_seeds=(1 7001 7006 7008)
win32_seeds=(7103 7104 7105 7106 7107)

# A count of 0 leaves that windowing system out.
runs=()
[ "$headless" -gt 0 ] || headless_seeds=()
[ "$qt" -gt 0 ] || qt_seeds=()
[ "$win32" -gt 0 ] || win32_seeds=()
# The slowest first, so that the run ends sooner.
for s in "${win32_seeds[@]}"; do
    runs+=("win32-$s|env WINEPREFIX_GUI=$PWD/build/windows/wineprefix-gui-soak-$s bash testing/wine-gui.sh build/windows/testing/tornavik-win32-monkey.exe $((win32 / ${#win32_seeds[@]})) $s")
done
for s in "${qt_seeds[@]}"; do
    runs+=("qt-$s|env QT_QPA_PLATFORM=offscreen build/dev/testing/tornavik-qt-monkey $((qt / ${#qt_seeds[@]})) $s")
done
for s in "${headless_seeds[@]}"; do
    runs+=("headless-$s|build/dev/testing/tornavik-monkey $((headless / ${#headless_seeds[@]})) $s")
done

began=$SECONDS
running=0
for run in "${runs[@]}"; do
    name=${run%%|*}
    command=${run#*|}
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    echo "soak: $name: $command"
    (
        start=$SECONDS
        $command >"$out/$name.log" 2>&1
        echo "soak: $name ended with $? after $((SECONDS - start)) s" >>"$out/$name.log"
    ) &
    running=$((running + 1))
done
wait

status=0
echo "soak: $headless inputs headless, $qt on Qt, $win32 on Win32, in $((SECONDS - began)) s"
for log in "$out"/*.log; do
    name=$(basename "$log" .log)
    verdict=$(grep -m1 -E '^monkey: ([0-9]+ inputs over|FAILED)' "$log")
    echo "$name: ${verdict:-no verdict}"
    grep -E 'resident memory|windows and fonts' "$log" | sed -n '1p;$p' | sed "s/^/  /"
    grep -q '^monkey: FAILED' "$log" && status=1
    grep -q 'every check held' "$log" || status=1
done
exit $status
